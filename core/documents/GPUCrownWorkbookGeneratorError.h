#pragma once

#include <QString>

// A failure of the GPU Crown workbook generator; description() is the sentence shown to the user.
class GPUCrownWorkbookGeneratorError
{
public:
    enum class Kind {
        // The workbook could not be written at the chosen location.
        outputFailed,
        // A file-system or archive failure passed through with its own description.
        passedThrough,
    };

    static GPUCrownWorkbookGeneratorError outputFailed(const QString &message) { return {Kind::outputFailed, message}; }
    static GPUCrownWorkbookGeneratorError passedThrough(const QString &description)
    {
        return {Kind::passedThrough, description};
    }

    Kind kind() const { return m_kind; }
    const QString &description() const { return m_description; }

    friend bool operator==(const GPUCrownWorkbookGeneratorError &, const GPUCrownWorkbookGeneratorError &) = default;

private:
    GPUCrownWorkbookGeneratorError(Kind kind, QString description) : m_kind(kind), m_description(std::move(description))
    {
    }

    Kind m_kind;
    QString m_description;
};
