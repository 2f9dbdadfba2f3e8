#include "kit/TextViewPeer.h"

#include "kit/TextLayout.h"
#include "kit/TextView.h"

#include <QKeyEvent>
#include <QTextCursor>
#include <QTextEdit>

namespace kit {

class TextViewPeer::Editor final : public QTextEdit {
public:
    explicit Editor(TextView* view) : view(view)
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
        connect(this, &QTextEdit::textChanged, this, [this] {
            if (!syncing && this->view)
                this->view->PeerTextDidChange(toPlainText().toStdString());
        });
    }

    void Sync()
    {
        syncing = true;
        QString shown = QString::fromStdString(view->StringValue());
        if (toPlainText() != shown)
            setPlainText(shown);
        TextLayout_Configure(document(), view->GetFont(), viewport()->width());
        setFont(document()->defaultFont());
        QPalette colours = palette();
        colours.setColor(QPalette::Text, Color_ToQColor(view->TextColor()));
        setPalette(colours);
        bool editable = view->IsEditable();
        setReadOnly(!editable);
        setTextInteractionFlags(editable ? Qt::TextEditorInteraction : Qt::NoTextInteraction);
        setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents, !editable);
        viewport()->setAttribute(Qt::WA_TransparentForMouseEvents, !editable);
        syncing = false;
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

    TextView* view; // borrowed: the view owns the peer; null once the peer is gone
    bool syncing = false;
};

TextViewPeer::TextViewPeer(TextView* view) : editor(std::make_unique<Editor>(view)) { editor->Sync(); }

TextViewPeer::~TextViewPeer()
{
    // The editor may be going from inside one of its own key events (Escape
    // cancels, and the view leaves its window): it is hidden, cut loose and
    // deleted by the event loop once that event is over.
    Editor* widget = editor.release();
    widget->view = nullptr;
    widget->hide();
    widget->setParent(nullptr);
    widget->deleteLater();
}

QWidget* TextViewPeer::Widget() { return editor.get(); }

void TextViewPeer::Update() { editor->viewport()->update(); }

bool TextViewPeer::DisplayNow()
{
    if (!editor->isVisible())
        return false;
    editor->viewport()->repaint();
    return true;
}

void TextViewPeer::Sync() { editor->Sync(); }

void TextViewPeer::SelectAll() { editor->selectAll(); }

void TextViewPeer::InsertText(const std::string& typed)
{
    QTextCursor cursor = editor->textCursor();
    cursor.insertText(QString::fromStdString(typed));
    editor->setTextCursor(cursor);
}

} // namespace kit
