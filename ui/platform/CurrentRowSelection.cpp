#include "platform/CurrentRowSelection.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QScopedValueRollback>

#include "platform/TourMarkers.h"

CurrentRowSelection *CurrentRowSelection::install(QAbstractItemView *view)
{
    for (QObject *child : view->children()) {
        if (auto *installed = dynamic_cast<CurrentRowSelection *>(child))
            return installed;
    }
    return new CurrentRowSelection(view);
}

CurrentRowSelection::CurrentRowSelection(QAbstractItemView *view) : QObject(view), m_view(view), m_viewObject(view)
{
    m_view->setProperty(TourMarkers::firstKeyChooses, true);
    watchModel();
    synchronize();
}

void CurrentRowSelection::watchModel()
{
    QItemSelectionModel *selection = m_view->selectionModel();
    QAbstractItemModel *model = m_view->model();
    if (!selection || !model)
        return;
    // The selection model answers the model's changes first (it was connected first), so the rule
    // is applied to what it left.
    connect(selection, &QItemSelectionModel::selectionChanged, this, &CurrentRowSelection::synchronize);
    connect(selection, &QItemSelectionModel::currentChanged, this, &CurrentRowSelection::synchronize);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &CurrentRowSelection::synchronize);
    connect(model, &QAbstractItemModel::rowsInserted, this, &CurrentRowSelection::synchronize);
    connect(model, &QAbstractItemModel::rowsMoved, this, &CurrentRowSelection::synchronize);
    connect(model, &QAbstractItemModel::layoutChanged, this, &CurrentRowSelection::synchronize);
    connect(model, &QAbstractItemModel::modelReset, this, &CurrentRowSelection::synchronize);
}

void CurrentRowSelection::synchronize()
{
    if (m_synchronizing)
        return;
    // The models still speak while the view is being destroyed (its children go last): a view past
    // its own destructor is no item view any more.
    auto *view = dynamic_cast<QAbstractItemView *>(m_viewObject);
    QItemSelectionModel *selection = view ? view->selectionModel() : nullptr;
    if (!selection)
        return;
    const QScopedValueRollback<bool> guard(m_synchronizing, true);
    const QModelIndex current = selection->currentIndex();
    const QModelIndexList selected = selection->selectedIndexes();
    QModelIndex wanted;
    if (!selected.isEmpty()) {
        const QModelIndex row = selected.constFirst();
        if (current.isValid() && current.row() == row.row() && current.parent() == row.parent())
            return;
        wanted = current.isValid() ? row.siblingAtColumn(current.column()) : row;
    } else if (!current.isValid()) {
        return;
    }
    // The selected row stays where its selector scrolled it: making it current scrolls nothing.
    const bool scrolls = view->hasAutoScroll();
    view->setAutoScroll(false);
    selection->setCurrentIndex(wanted, QItemSelectionModel::NoUpdate);
    view->setAutoScroll(scrolls);
}
