#pragma once

// A JSON writer that streams pretty-printed output to a device through a small buffer, so that
// a document with large values (Base64 photographs) is never held whole in memory.
//
// Layout: two spaces of indent per level, one member or element per line, `"key" : value`,
// empty containers as `{}` and `[]`. Texts are written as UTF-8 with `"`, `\`, control
// characters and `/` escaped (`/` as `\/`). The caller writes object keys in the order it wants
// them (sorted, for backups).

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringView>

class JsonStreamWriter
{
public:
    explicit JsonStreamWriter(QIODevice &device);

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();
    // The key of the next member of the current object.
    void key(QLatin1StringView name);

    void stringValue(QStringView text);
    void integerValue(qint64 value);
    void boolValue(bool value);
    // Standard Base64 with padding, no line breaks, written as a JSON text in pieces.
    void base64Value(const QByteArray &bytes);

    // Writes what is buffered. False when the device refused any write so far.
    bool flush();
    // The bytes made so far, written or still buffered.
    qint64 size() const { return m_flushed + m_buffer.size(); }
    bool hasError() const { return m_failed; }
    QString errorString() const { return m_errorString; }

private:
    struct Level {
        bool isObject = false;
        qsizetype count = 0;
    };

    void beforeValue();
    void newLine(qsizetype depth);
    void appendEscaped(const char *data, qsizetype size);
    void flushIfFull();

    QIODevice &m_device;
    QByteArray m_buffer;
    qint64 m_flushed = 0;
    QList<Level> m_stack;
    bool m_failed = false;
    QString m_errorString;
};
