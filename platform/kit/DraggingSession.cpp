/*
 * Starts a drag from a view and reports its beginning and end to the source object. When the
 * view's peer has a widget, the toolkit drag runs to completion inside DraggingSession_Begin, so
 * the source hears both calls before it returns. Otherwise the session is stored as the last one
 * and stays open until DraggingSession_EndLast. The pointer's hidden flag is separate state, kept
 * in step with the toolkit's override cursor.
 */
#include "kit/DraggingSession.h"

#include "kit/DraggingInfo.h"
#include "kit/View.h"
#include "kit/ViewPeer.h"

#include <QDrag>
#include <QGuiApplication>
#include <QMimeData>
#include <QPixmap>
#include <QWidget>

#include <optional>

namespace kit {

namespace {

// The record retains its view and items until the session is ended or a later one replaces it.
std::optional<DraggingSessionRecord>& LastSession()
{
    static std::optional<DraggingSessionRecord> last;
    return last;
}

bool cursorHidden = false;

// The toolkit takes one item per drag: the first item's texts.
QMimeData* MimeDataOf(const PasteboardItem* item)
{
    auto* data = new QMimeData;
    for (const std::string& type : item->Types()) {
        std::string text;
        // The length is passed explicitly, so text containing zero bytes is carried whole.
        if (item->StringForType(type, &text))
            data->setData(QString::fromStdString(type), QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    }
    return data;
}

int RunToolkitDrag(View* view, const DraggingItem& first, DraggingSource* source)
{
    QWidget* widget = view->Peer()->Widget();
    auto* drag = new QDrag(widget);
    // The drag takes ownership of the mime data.
    drag->setMimeData(MimeDataOf(first.item.Get()));
    if (first.contents && !first.contents->Pixels().isNull()) {
        drag->setPixmap(QPixmap::fromImage(first.contents->Pixels()));
        // The picture's top-left corner is where the frame's is.
        Rect frame = first.draggingFrame;
        drag->setHotSpot(QPoint(static_cast<int>(-frame.origin.x),
                                static_cast<int>(frame.origin.y + frame.size.height - view->Frame().size.height)));
    }
    int mask = source->SourceOperationMaskForContext(DraggingContext::WithinApplication);
    Qt::DropActions actions;
    if (mask & DragOperationMaskCopy)
        actions |= Qt::CopyAction;
    if (mask & DragOperationMaskMove)
        actions |= Qt::MoveAction;
    if (!actions)
        actions = Qt::CopyAction;
    // Blocks in a nested event loop until the drop or cancellation, so other application code runs
    // meanwhile.
    Qt::DropAction done = drag->exec(actions);
    if (done == Qt::CopyAction)
        return DragOperationMaskCopy;
    if (done == Qt::MoveAction)
        return DragOperationMaskMove;
    return DragOperationMaskNone;
}

} // namespace

bool DraggingSession_Begin(View* view, Event*, std::vector<DraggingItem> items, DraggingSource* source)
{
    if (!view || !source || items.empty() || !items.front().item)
        return false;
    // Holds the view through the source's callbacks and the nested event loop, either of which
    // could release its last other reference.
    foundation::Ref<View> keep = foundation::RetainRef(view);
    source->DraggingSessionWillBegin();
    if (view->Peer() && view->Peer()->Widget()) {
        int operation = RunToolkitDrag(view, items.front(), source);
        source->DraggingSessionEnded(operation);
        return true;
    }
    LastSession() = DraggingSessionRecord{keep, std::move(items), source};
    return true;
}

const DraggingSessionRecord* DraggingSession_Last()
{
    return LastSession() ? &*LastSession() : nullptr;
}

void DraggingSession_EndLast(int operation)
{
    if (!LastSession())
        return;
    // The source is copied out and the record cleared before the callback, so the source sees no
    // open session and may begin a new one without having it wiped here.
    DraggingSource* source = LastSession()->source;
    LastSession().reset();
    source->DraggingSessionEnded(operation);
}

void Cursor_SetHidden(bool hidden)
{
    // Override cursors form a stack in the toolkit. Ignoring repeated calls keeps one push to one
    // pop, so a single show undoes any number of hides.
    if (hidden == cursorHidden)
        return;
    cursorHidden = hidden;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    if (hidden)
        QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
    else
        QGuiApplication::restoreOverrideCursor();
}

bool Cursor_IsHidden() { return cursorHidden; }

} // namespace kit
