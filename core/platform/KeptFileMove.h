#pragma once

// Moving a file Velorine keeps for the user (a backup, a restore set aside) to another place,
// never through a library's rename that falls back to a copy: such a copy removes the source
// before it knows the copy is whole, and a full disk then leaves an empty file and nothing else.

#include <QString>
#include <optional>

namespace KeptFileMove {

// Moves the file at `from` to `to`, which must not exist (an existing file is never replaced: the
// move fails, and `to` then exists). On one file system this is rename(2) alone. Across file
// systems the file is copied into `to`'s folder without a name, its bytes put on the disk and read
// back and compared with the source's, then given the name `to` (which it takes whole, or not at
// all), and only then is the source removed. None when the file is at `to`; otherwise the reason
// in words, and the file is whole where it was, with nothing left at `to`.
std::optional<QString> move(const QString &from, const QString &to);

} // namespace KeptFileMove
