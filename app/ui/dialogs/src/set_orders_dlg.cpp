/*
 * Lets the user sort the shapes of each layer into an output order by moving them from a pending
 * list to an ordered one. The session holds the orders of all positions, while the two list
 * widgets show one position and are refilled from the session after a move. The user's row
 * selection lives in the widgets until ReadSelection copies it back, which has to happen before
 * the lists are refilled. OnInitDialog opens the session first; Commit then carries the order into
 * the document, on a reset and when the dialog is closed through reject.
 */
#include "dialogs/set_orders_dlg.h"

#include "dialogs/color_combo_box.h"
#include "shape/shape.h"
#include "shape/shape_list.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>

namespace qm::ui {
namespace {

QListWidget* MakeList(QWidget* parent, int id)
{
    auto* list = new QListWidget(parent);
    SetControlId(*list, id);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setMinimumSize(100, 200);
    return list;
}

// Row i of the list stands for items[i], and ReadSelected relies on that, so the list must stay
// unsorted and be refilled whenever the items change order.
void Fill(QListWidget& list, const OrderItems<CShape*>& items)
{
    const QSignalBlocker block(list);
    list.clear();
    for (const auto& e : items) {
        auto* item = new QListWidgetItem(QString::number(e.item->GetId()), &list);
        // The row holds the shape's address as an integer and does not own the shape; ShapeOf
        // turns it back, so the shape must outlive the row.
        item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(e.item)));
        item->setSelected(e.selected);
    }
}

void ReadSelected(const QListWidget& list, OrderItems<CShape*>& items)
{
    // Rows and items are paired by index; the double bound keeps the loop inside the shorter of
    // the two.
    for (int i = 0; i < list.count() && i < static_cast<int>(items.size()); ++i)
        items[static_cast<size_t>(i)].selected = list.item(i)->isSelected();
}

CShape* ShapeOf(const QListWidgetItem& item)
{
    return reinterpret_cast<CShape*>(item.data(Qt::UserRole).value<quintptr>());
}

} // namespace

CSetOrdersDlg::CSetOrdersDlg(SetOrdersHost& host, QWidget* parent, const CLanguageTable* table)
    : KeyedDialog(202, "SetOrders", parent, table), host_(host)
{
    // Modeless, so the view can be used while the dialog is open and the two selections can follow
    // each other.
    setModal(false);
    auto* grid = new QGridLayout(this);
    grid->addWidget(MakeLabel("OrderLayers"), 0, 0);
    layers_ = new CColorComboBox(this);
    SetControlId(*layers_, 1149);
    grid->addWidget(layers_, 0, 1, 1, 2);
    pending_ = MakeList(this, 1147);
    ordered_ = MakeList(this, 1148);
    auto* middle = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    struct ButtonRow { int id; const char* key; Move move; QVBoxLayout* column; };
    const ButtonRow buttons[] = {
        {1000, ">", Move::One, middle},          {1001, ">>", Move::All, middle},
        {1004, "OrderTop", Move::Top, right},    {1005, "OrderUp", Move::Up, right},
        {1006, "OrderDown", Move::Down, right},  {1007, "OrderBottom", Move::Bottom, right},
        {1008, "OrderReverse", Move::Reverse, right},
    };
    for (const ButtonRow& row : buttons) {
        QPushButton* button = MakeButton(row.id, row.key);
        row.column->addWidget(button);
        // The lambda runs long after the local button table is gone, so it captures a copy of the
        // move and not the row.
        const Move move = row.move;
        connect(button, &QPushButton::clicked, this, [this, move] { Apply(move); });
    }
    QPushButton* reset = MakeButton(1003, "OrderReset");
    right->addWidget(reset);
    connect(reset, &QPushButton::clicked, this, [this] { Reset(); });
    middle->addStretch();
    right->addStretch();
    grid->addWidget(pending_, 1, 0);
    grid->addLayout(middle, 1, 1);
    grid->addWidget(ordered_, 1, 2);
    grid->addLayout(right, 1, 3);
    closeOther_ = new QCheckBox(QStringLiteral("CloseOtherLayer"), this);
    SetControlId(*closeOther_, 1021);
    grid->addWidget(closeOther_, 2, 0, 1, 4);

    // activated and clicked come from the user's actions, not from setCurrentIndex or setChecked,
    // so filling the combo box in OnInitDialog does not run ChangeLayer.
    connect(layers_, &QComboBox::activated, this, [this](int index) { ChangeLayer(index); });
    connect(closeOther_, &QCheckBox::clicked, this, [this] { ApplyCloseOtherLayers(); });
    connect(pending_, &QListWidget::itemDoubleClicked, this, [this] { Apply(Move::One); });
    connect(pending_, &QListWidget::itemClicked, this, [this] { SelectFromLists(); });
    connect(ordered_, &QListWidget::itemClicked, this, [this] { SelectFromLists(); });
}

void CSetOrdersDlg::OnInitDialog()
{
    std::vector<COLORREF> colours = host_.LayerColoursInOutputOrder();
    session_.Open(host_.Document(), colours);
    layers_->clear();
    for (COLORREF colour : colours)
        layers_->AddColor(QString(), colour);
    // Without any layer the index is -1; current_ then ends as -1 too, and Apply, Reset and
    // ReadSelection return at once.
    layers_->setCurrentIndex(colours.empty() ? -1 : 0);
    current_ = -1;
    ShowPosition(layers_->currentIndex());
    current_ = layers_->currentIndex();
    host_.InvalidateSelectionArea();
    host_.DeselectAll();
}

// A position out of range empties both lists. The old rows are dropped without being read and
// current_ is left alone, so callers take care of both.
void CSetOrdersDlg::ShowPosition(int position)
{
    if (position < 0 || position >= session_.PositionCount()) {
        Fill(*pending_, {});
        Fill(*ordered_, {});
        return;
    }
    Fill(*pending_, session_.At(position).pending);
    Fill(*ordered_, session_.At(position).ordered);
}

void CSetOrdersDlg::ReadSelection()
{
    if (current_ < 0 || current_ >= session_.PositionCount())
        return;
    ReadSelected(*pending_, session_.At(current_).pending);
    ReadSelected(*ordered_, session_.At(current_).ordered);
}

void CSetOrdersDlg::Apply(Move move)
{
    if (current_ < 0 || current_ >= session_.PositionCount())
        return;
    // The moves work on the selected flags of the items, so the flags are brought up to date from
    // the widgets first. The refill at the end shows the new order with the flags the move left.
    ReadSelection();
    LayerOrder& layer = session_.At(current_);
    switch (move) {
    case Move::One: MoveFirstSelected(layer.pending, layer.ordered); break;
    case Move::All: MoveAllItems(layer.pending, layer.ordered); break;
    case Move::Top: MoveSelectedToTop(layer.ordered); break;
    case Move::Up: MoveSelectedUp(layer.ordered); break;
    case Move::Down: MoveSelectedDown(layer.ordered); break;
    case Move::Bottom: MoveSelectedToBottom(layer.ordered); break;
    case Move::Reverse: ReverseItems(layer.ordered); break;
    }
    ShowPosition(current_);
}

void CSetOrdersDlg::ChangeLayer(int position)
{
    host_.InvalidateSelectionArea();
    host_.DeselectAll();
    // The lists still show the old layer here, so its selection is read before they are refilled
    // and before current_ changes. Going from position 0 to 2 with current_ set first would write
    // the rows of layer 0 into the flags of layer 2.
    ReadSelection();
    ShowPosition(position);
    current_ = position;
    // Works on the shapes in the lists, so it has to follow ShowPosition.
    if (closeOther_->isChecked())
        ApplyCloseOtherLayers();
}

// Reads the last row selection, lets the session settle the order and then applies it to the
// document. If the box is checked, the shapes in that order are shown again first, as
// ApplyCloseOtherLayers may have hidden them.
void CSetOrdersDlg::Commit()
{
    ReadSelection();
    CShapeList& document = host_.Document();
    const std::vector<CShape*> order = session_.CommitOrder(document);
    if (closeOther_->isChecked())
        for (CShape* shape : order)
            shape->SetShown(1);
    host_.DeselectAll();
    ApplyOrder(document, order);
    host_.DocumentReordered();
}

void CSetOrdersDlg::ShowEveryShape()
{
    CShapeList& document = host_.Document();
    for (POSITION p = document.GetHeadPosition(); p != nullptr;)
        CShapeList::GetNext(p)->SetShown(1);
}

void CSetOrdersDlg::ApplyCloseOtherLayers()
{
    if (closeOther_->isChecked()) {
        CShapeList& document = host_.Document();
        // Hides the whole document and then shows what the two lists hold; the other way round,
        // the listed shapes would be hidden as well.
        for (POSITION p = document.GetHeadPosition(); p != nullptr;)
            CShapeList::GetNext(p)->SetShown(0);
        for (QListWidget* list : {pending_, ordered_})
            for (int i = 0; i < list->count(); ++i)
                ShapeOf(*list->item(i))->SetShown(1);
    } else {
        ShowEveryShape();
    }
    host_.InvalidateView();
}

void CSetOrdersDlg::SelectFromLists()
{
    // Invalidated once for the old selection and again below for the new one, so both areas are
    // repainted.
    host_.InvalidateSelectionArea();
    host_.DeselectAll();
    for (QListWidget* list : {pending_, ordered_})
        for (QListWidgetItem* item : list->selectedItems())
            host_.Select(ShapeOf(*item));
    host_.InvalidateSelectionArea();
}

// The reverse of SelectFromLists: the rows take over the view's selection. The session's flags
// follow when ReadSelection next runs.
void CSetOrdersDlg::SyncSelectionFromView()
{
    for (QListWidget* list : {pending_, ordered_}) {
        const QSignalBlocker block(list);
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setSelected(host_.IsSelected(ShapeOf(*list->item(i))));
    }
}

void CSetOrdersDlg::Reset()
{
    if (current_ < 0 || current_ >= session_.PositionCount())
        return;
    // The document gets the current order before ResetPosition reads it, so the moves made at
    // other positions are committed and not lost with this one.
    Commit();
    session_.ResetPosition(current_, host_.Document());
    ShowPosition(current_);
}

// QDialog sends both Escape and the window's close button here, so each of them commits. The
// dialog lives on until deleteLater takes effect, and closing_ keeps a second call from committing
// again.
void CSetOrdersDlg::reject()
{
    if (closing_)
        return;
    Commit();
    Finish(true);
}

// Closes without a commit. The shapes hidden by the check box are therefore shown here, and the
// pick tool is not chosen, since another tool is being switched to.
void CSetOrdersDlg::CloseForToolSwitch()
{
    if (closing_)
        return;
    if (closeOther_->isChecked()) {
        ShowEveryShape();
        host_.InvalidateView();
    }
    Finish(false);
}

void CSetOrdersDlg::Finish(bool pickTool)
{
    closing_ = true;
    hide();
    // The timer fires from the event loop, when the dialog may already be deleted, so the lambda
    // holds the host and not this. With the parent as context the call is dropped if the parent
    // goes first.
    SetOrdersHost* host = &host_;
    if (pickTool) {
        QObject* context = parentWidget() != nullptr ? static_cast<QObject*>(parentWidget()) : QCoreApplication::instance();
        QTimer::singleShot(0, context, [host] { host->SelectPickTool(); });
    }
    deleteLater();
}

} // namespace qm::ui
