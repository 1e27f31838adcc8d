#pragma once

// Only in the test build's decoder: requests that try, from inside the confined decoder, what a
// plugin taken over by a hostile photograph would try, and answer with what came of it. A probe's
// bytes are "velorine-decoder-probe\n" followed by one of
//   read PATH, list PATH, write PATH   open a file to read, a folder to list, a file to write
//   unix PATH, tcp PORT                 connect a UNIX socket, or TCP to 127.0.0.1
//   exec PATH, spawn PATH, fork         start a program in place or beside, start a process
//   environment                         the names of the variables the decoder was given
// and its answer, given as the reply's sentence, is "allowed", "refused (ERRNO)", or for the
// environment the names separated by spaces (QT_QPA_PLATFORM and XDG_RUNTIME_DIR with their
// values).

#include <QByteArray>
#include <QString>
#include <optional>

namespace DecoderProbes {

inline constexpr char prefix[] = "velorine-decoder-probe\n";

// The answer to a probe, or none when `bytes` are not one.
std::optional<QString> answer(const QByteArray &bytes);

} // namespace DecoderProbes
