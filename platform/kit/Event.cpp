/*
 * Holds one input event's fields unchanged after construction and converts between single
 * characters and UTF-8. The window is kept as a number and looked up on each GetWindow call, so an
 * event never keeps its window alive. The conversions are free functions, usable without an event.
 */
#include "kit/Event.h"

#include "kit/Window.h"

#include <new>

namespace kit {

const foundation::Class* Event::StaticClass()
{
    static const foundation::Class type("Event", foundation::Object::StaticClass(), {});
    return &type;
}

// Only the number is taken from `window`, and 0 stands for no window.
Event::Event(const EventFields& fields, Window* window)
    : fields(fields), windowNumber(window ? window->WindowNumber() : 0)
{
}

Event::~Event() = default;

foundation::Ref<Event> Event::Make(const EventFields& fields, Window* window)
{
    return foundation::Ref<Event>::Adopt(new (std::nothrow) Event(fields, window));
}

Window* Event::GetWindow() const { return Window::ForNumber(windowNumber); }

char32_t Event::FirstCharacter() const { return Event_FirstCharacter(fields.characters); }

bool Event::IsMouseEvent() const
{
    switch (fields.type) {
    case EventType::LeftMouseDown:
    case EventType::LeftMouseUp:
    case EventType::LeftMouseDragged:
    case EventType::RightMouseDown:
    case EventType::RightMouseUp:
    case EventType::RightMouseDragged:
    case EventType::MouseMoved:
        return true;
    default:
        return false;
    }
}

char32_t Event_FirstCharacter(const std::string& text)
{
    if (text.empty())
        return 0;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text.data());
    size_t length = text.size();
    unsigned char lead = bytes[0];
    if (lead < 0x80)
        return lead;
    // The lead byte tells how many bytes follow. A stray continuation byte, a lead above 0xF4 or a
    // text cut short gives 0.
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0 || lead > 0xF4 || length < static_cast<size_t>(extra) + 1)
        return 0;
    // The shift leaves just the lead byte's payload bits. For C3 A9, `extra` is 1 and the mask
    // 0x1F, so the value starts at 3; adding the low six bits of A9 gives 0xE9.
    char32_t value = lead & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        if ((bytes[i] & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (bytes[i] & 0x3F);
    }
    return value;
}

// Picks one to four bytes by range; U+F700, the up arrow key, becomes EF 9C 80. Values from
// 0x110000 up give an empty string.
std::string Event_TextForCharacter(char32_t c)
{
    std::string text;
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x110000) {
        text += static_cast<char>(0xF0 | (c >> 18));
        text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
    return text;
}

} // namespace kit
