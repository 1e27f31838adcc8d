#pragma once

// A container whose content takes whatever height its column gives it, down to the content's least
// height. It reports no height-for-width, so that a wrapped text inside the content (a records
// browser's hint line) cannot make the content as rigid as its preferred height in a column.

#include <QWidget>

class FlexibleHeightHost : public QWidget
{
    Q_OBJECT

public:
    explicit FlexibleHeightHost(QWidget *content, QWidget *parent = nullptr);
};
