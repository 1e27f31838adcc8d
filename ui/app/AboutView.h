#pragma once

// The content of the About window: icon, name, version, description, facts, links, notices and
// copyright, exactly 560 wide; the window takes the content's size.

#include <QWidget>

class QLabel;

class AboutView : public QWidget
{
    Q_OBJECT

public:
    AboutView(const QString &supportEmail, const QString &websiteURL, const QString &supportContributionURL,
              QWidget *parent = nullptr);

    static constexpr int contentWidth = 560;
};
