/*
 * Wraps the content in a margin-free vertical layout that differs from QVBoxLayout only by denying
 * height-for-width.
 */
#include "distinctions/shared/FlexibleHeightHost.h"

#include <QVBoxLayout>

namespace {

class WidthIndependentLayout : public QVBoxLayout
{
public:
    using QVBoxLayout::QVBoxLayout;
    // Returning false makes the host's height come from size hints alone, not from its width.
    bool hasHeightForWidth() const override { return false; }
};

} // namespace

FlexibleHeightHost::FlexibleHeightHost(QWidget *content, QWidget *parent) : QWidget(parent)
{
    auto *layout = new WidthIndependentLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
}
