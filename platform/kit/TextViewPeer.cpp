#include "kit/TextViewPeer.h"

#include "kit/TextLayout.h"
#include "kit/TextView.h"

#include <QKeyEvent>
#include <QPainter>
#include <QTextCursor>
#include <QTextEdit>

namespace kit {

namespace {

// The toolkit's text editor inside the peer, over the unturned box.
class TextEditWidget final : public QTextEdit {
public:
    TextEditWidget(QWidget* parent, TextView* view) : QTextEdit(parent), view(view)
    {
        setFrameShape(QFrame::NoFrame);
        setAcceptRichText(false);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setLineWrapMode(QTextEdit::WidgetWidth);
        setWordWrapMode(QTextOption::NoWrap);
        setAutoFillBackground(false);
        viewport()->setAutoFillBackground(false);
        setStyleSheet("QTextEdit { background: transparent; }");
        // Right clicks belong to the application (its context menus), never
        // to the toolkit's own editing menu.
        setContextMenuPolicy(Qt::NoContextMenu);
        connect(this, &QTextEdit::textChanged, this, [this] {
            if (!syncing && this->view)
                this->view->PeerTextDidChange(toPlainText().toStdString());
        });
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if (!view) {
            event->ignore();
            return;
        }
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            view->DoCommandBySelector("insertNewline:");
            event->accept();
            return;
        case Qt::Key_Escape:
            view->DoCommandBySelector("cancelOperation:");
            event->accept();
            return;
        default:
            QTextEdit::keyPressEvent(event);
        }
    }

    TextView* view; // borrowed; null once the peer is gone
    bool syncing = false;
};

} // namespace

// Covers the turned box's bounding rectangle: shows the editor while the box
// is level, and paints the text turned otherwise.
class TextViewPeer::Surface final : public QWidget {
public:
    explicit Surface(TextView* view) : view(view), editor(new TextEditWidget(this, view))
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setFocusProxy(editor);
    }

    // The unturned box in this widget's coordinates (y down).
    QRectF Box() const
    {
        Rect frame = view->Frame();
        Rect area = view->PeerFrame();
        double left = frame.origin.x - area.origin.x;
        double top = (area.origin.y + area.size.height) - (frame.origin.y + frame.size.height);
        return QRectF(left, top, frame.size.width, frame.size.height);
    }

    bool Turned() const { return view && view->FrameCenterRotation() != 0.0; }

    void Sync()
    {
        if (!view)
            return;
        editor->syncing = true;
        QString shown = QString::fromStdString(view->StringValue());
        if (editor->toPlainText() != shown)
            editor->setPlainText(shown);
        editor->setGeometry(Box().toRect());
        TextLayout_Configure(editor->document(), view->GetFont(), editor->viewport()->width());
        editor->setFont(editor->document()->defaultFont());
        QPalette colours = editor->palette();
        colours.setColor(QPalette::Text, Color_ToQColor(view->TextColor()));
        editor->setPalette(colours);
        bool editable = view->IsEditable();
        editor->setReadOnly(!editable);
        editor->setTextInteractionFlags(editable ? Qt::TextEditorInteraction : Qt::NoTextInteraction);
        editor->setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
        setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
        for (QWidget* widget : {static_cast<QWidget*>(this), static_cast<QWidget*>(editor),
                                editor->viewport()}) {
            widget->setAttribute(Qt::WA_TransparentForMouseEvents, !editable);
        }
        editor->setVisible(!Turned());
        editor->syncing = false;
        update();
    }

    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        Sync();
    }

    void paintEvent(QPaintEvent*) override
    {
        if (!Turned())
            return;
        QRectF box = Box();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.translate(box.center());
        painter.rotate(-view->FrameCenterRotation()); // counter-clockwise on screen, y down
        painter.translate(-box.width() / 2, -box.height() / 2);
        view->DrawText(&painter);
    }

    TextView* view; // borrowed: the view owns the peer; null once the peer is gone
    TextEditWidget* editor; // a child: deleted with this widget
};

TextViewPeer::TextViewPeer(TextView* view) : surface(std::make_unique<Surface>(view)) { surface->Sync(); }

TextViewPeer::~TextViewPeer()
{
    // The editor may be going from inside one of its own key events (Escape
    // cancels, and the view leaves its window): it is hidden, cut loose and
    // deleted by the event loop once that event is over.
    Surface* widget = surface.release();
    widget->view = nullptr;
    widget->editor->view = nullptr;
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
}

QWidget* TextViewPeer::Widget() { return surface.get(); }

void TextViewPeer::Update()
{
    surface->update();
    surface->editor->viewport()->update();
}

bool TextViewPeer::DisplayNow()
{
    if (!surface->isVisible())
        return false;
    surface->repaint();
    return true;
}

void TextViewPeer::Sync() { surface->Sync(); }

void TextViewPeer::SelectAll() { surface->editor->selectAll(); }

void TextViewPeer::InsertText(const std::string& typed)
{
    QTextCursor cursor = surface->editor->textCursor();
    cursor.insertText(QString::fromStdString(typed));
    surface->editor->setTextCursor(cursor);
}

} // namespace kit
