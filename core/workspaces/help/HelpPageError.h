#pragma once

// A fault in the bundled help content, naming the page and, where it lies in one, the block.

#include <QString>

class HelpPageError
{
public:
    HelpPageError() = default;

    // No page of that name is bundled.
    static HelpPageError notFound(const QString &page);
    // The page is not a JSON object with a list of blocks; `reason` says why.
    static HelpPageError notReadable(const QString &page, const QString &reason);
    // A block of the page is faulty. `block` names it ("block 3", "block 2, row 4"); `problem`
    // says what is wrong with it.
    static HelpPageError inBlock(const QString &page, const QString &block, const QString &problem);

    const QString &page() const { return m_page; }
    const QString &block() const { return m_block; }
    // The sentence shown in place of the page.
    const QString &description() const { return m_description; }

private:
    HelpPageError(QString page, QString block, QString description)
        : m_page(std::move(page)), m_block(std::move(block)), m_description(std::move(description))
    {
    }

    QString m_page;
    QString m_block;
    QString m_description;
};
