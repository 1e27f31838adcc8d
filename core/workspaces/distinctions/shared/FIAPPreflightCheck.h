#pragma once

// One line of an application sheet's check list: a message, its status and an optional second
// line. The FIAP preflight and the PSA and GPU review sheets show their checks as these.

#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

// A blocker stops the FIAP workflow; a warning is shown but stops nothing.
enum class FIAPPreflightCheckStatus { pass, warning, blocker };

struct FIAPPreflightCheck
{
    QUuid id;
    QString message;
    FIAPPreflightCheckStatus status = FIAPPreflightCheckStatus::pass;
    std::optional<QString> detail;

    // A check with a fresh id: every rebuilt check list is a new set of lines.
    static FIAPPreflightCheck make(QString message, FIAPPreflightCheckStatus status,
                                   std::optional<QString> detail = std::nullopt)
    {
        return FIAPPreflightCheck{QUuid::createUuid(), std::move(message), status, std::move(detail)};
    }
};
