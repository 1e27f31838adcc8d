#pragma once

// The Welcome sheet: a greeting, three action cards (Quick Start, Import Existing Records with its
// two import choices, Start Using Velorine), the "Don’t show this Welcome screen again" checkbox
// and two notes. It starts either importer itself and hands the two other choices to its host;
// it never closes itself, and Escape does not close it.

#include <QAbstractButton>
#include <QDialog>
#include <functional>

#include "app/AppServices.h"

class QCheckBox;
class QLabel;

// One action card: a symbol, a title, a subtitle and a chevron on a rounded background; the whole
// card takes clicks.
class WelcomeCard : public QAbstractButton
{
    Q_OBJECT

public:
    WelcomeCard(const QString &symbolName, const QString &title, const QString &subtitle,
                QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

class FirstRunWelcomeView : public QDialog
{
    Q_OBJECT

public:
    enum class ImporterKind { workbook, csv };

    FirstRunWelcomeView(const AppServices &services, std::function<void()> onQuickStart,
                        std::function<void()> onStartUsing, QWidget *parent = nullptr);

    bool showsImportChoices() const;

    WelcomeCard *quickStartCard() const { return m_quickStart; }
    WelcomeCard *importCard() const { return m_import; }
    WelcomeCard *startUsingCard() const { return m_startUsing; }
    QAbstractButton *workbookButton() const { return m_workbookButton; }
    QAbstractButton *csvButton() const { return m_csvButton; }
    QCheckBox *dontShowAgainBox() const { return m_dontShowAgain; }

    static constexpr int contentWidth = 570;

    // Creates a new importer of that kind with the container and backup service and starts it.
    void startImport(ImporterKind kind);

public Q_SLOTS:
    // Only the host closes the sheet, through its callbacks.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void toggleImportChoices();

    AppServices m_services;
    bool m_showImportChoices = false;
    std::function<void()> m_onQuickStart;
    std::function<void()> m_onStartUsing;
    WelcomeCard *m_quickStart;
    WelcomeCard *m_import;
    WelcomeCard *m_startUsing;
    QWidget *m_importChoices;
    QAbstractButton *m_workbookButton;
    QAbstractButton *m_csvButton;
    QCheckBox *m_dontShowAgain;
};
