/*
 * Ties a QLineEdit to its field in both directions: the editor's signals go to PeerTextDidChange
 * and CommitEditing, and Sync copies the field's text and looks into the editor. The `syncing`
 * flag keeps changes made by Sync from being reported as typing. The editor outlives the peer
 * until the event loop deletes it, so its field pointer is checked before use.
 */
#include "kit/TextFieldPeer.h"

#include "kit/TextField.h"

#include <QLineEdit>
#include <QPalette>

namespace kit {

class TextFieldPeer::Editor final : public QLineEdit {
public:
    explicit Editor(TextField* field) : field(field)
    {
        connect(this, &QLineEdit::textEdited, this, [this](const QString& typed) {
            if (!this->field || syncing)
                return;
            // The delegate may have dropped the field during the call; Sync then finds a null
            // pointer and returns.
            if (!this->field->PeerTextDidChange(typed.toStdString()))
                Sync();
        });
        connect(this, &QLineEdit::editingFinished, this, [this] {
            if (this->field && !syncing)
                this->field->CommitEditing();
        });
        Sync();
    }

    void Sync()
    {
        if (!field)
            return;
        syncing = true;
        QString shown = QString::fromStdString(field->StringValue());
        // setText would drop the selection and undo history, so equal text is left alone.
        // Otherwise the cursor is clamped: from 5, a new text of 3 characters puts it at 3.
        if (text() != shown) {
            int cursor = cursorPosition();
            setText(shown);
            setCursorPosition(std::min(cursor, static_cast<int>(shown.size())));
        }
        setFont(Font_ToQFont(field->GetFont()));
        switch (field->Alignment()) {
        case TextAlignment::Left: setAlignment(Qt::AlignLeft | Qt::AlignVCenter); break;
        case TextAlignment::Center: setAlignment(Qt::AlignHCenter | Qt::AlignVCenter); break;
        case TextAlignment::Right: setAlignment(Qt::AlignRight | Qt::AlignVCenter); break;
        }
        bool editable = field->IsEditable();
        setReadOnly(!editable);
        setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents, !editable);
        setFrame(field->IsBordered());
        QPalette colours = palette();
        colours.setColor(QPalette::Text, Color_ToQColor(field->TextColor()));
        setPalette(colours);
        setStyleSheet(field->DrawsBackground() ? QString() : QString("QLineEdit { background: transparent; }"));
        syncing = false;
    }

    TextField* field; // borrowed: the field owns the peer; null once the peer is gone
    bool syncing = false;
};

TextFieldPeer::TextFieldPeer(TextField* field) : editor(std::make_unique<Editor>(field)) {}

TextFieldPeer::~TextFieldPeer()
{
    // The field may leave its window from inside one of the editor's own
    // events: the widget is cut loose and deleted by the event loop.
    Editor* widget = editor.release();
    // Cleared before hide, which can take the keyboard away and so emit editingFinished.
    widget->field = nullptr;
    widget->hide();
    // Detached, since a parent destroyed first would delete the widget at once.
    widget->setParent(nullptr);
    widget->deleteLater();
}

QWidget* TextFieldPeer::Widget() { return editor.get(); }

void TextFieldPeer::Update() { editor->update(); }

bool TextFieldPeer::DisplayNow()
{
    if (!editor->isVisible())
        return false;
    // repaint draws before returning, where update waits for the event loop.
    editor->repaint();
    return true;
}

void TextFieldPeer::Sync() { editor->Sync(); }

} // namespace kit
