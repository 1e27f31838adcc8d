#pragma once

// A failure of the file system while writing a file the user chose or preparing its folder.

#include <QString>

class FileError
{
public:
    FileError() = default;

    // The file at `path` could not be written; `reason` is the system's explanation.
    static FileError writeFailed(const QString &path, const QString &reason);
    // The folder at `path` could not be created.
    static FileError folderNotCreated(const QString &path);

    // The system's failure `errorNumber` (an errno value) in a user's words: a full disk, a
    // read-only disk and a missing permission are named as such; any other is the system's text.
    static QString systemReason(int errorNumber);

    const QString &path() const { return m_path; }
    // The sentence shown to the user.
    const QString &description() const { return m_description; }

private:
    FileError(QString path, QString description)
        : m_path(std::move(path)), m_description(std::move(description))
    {
    }

    QString m_path;
    QString m_description;
};
