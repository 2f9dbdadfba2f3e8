/*
 * Keeps one process-wide map from storyboard name and identifier to a factory, and makes
 * controllers by looking the factory up and calling it. A Storyboard object holds just its name:
 * the lookup happens at each instantiation, so registrations changed after it was loaded count.
 * StoryboardWithName needs at least one entry under the name, so registration comes first.
 */
#include "kit/Storyboard.h"

#include "kit/KitLog.h"

#include <map>
#include <utility>

namespace kit {

const foundation::Class* Storyboard::StaticClass()
{
    static const foundation::Class type("Storyboard", foundation::Object::StaticClass(), {});
    return &type;
}

namespace {

// At most one of the two is set; asking for the other kind finds an empty function and makes
// nothing.
struct Entry {
    WindowControllerFactory window;
    ViewControllerFactory view;
};

using Registry = std::map<std::string, std::map<std::string, Entry>>;

Registry& Entries()
{
    // Made on first use, so registering from another file's static initialiser works in whichever
    // order these run.
    static Registry registry;
    return registry;
}

// Uses find, since operator[] would add an empty storyboard for a name merely asked about. The
// pointer goes stale when the entry is erased.
const Entry* Find(const std::string& storyboard, const std::string& identifier)
{
    auto board = Entries().find(storyboard);
    if (board == Entries().end())
        return nullptr;
    auto entry = board->second.find(identifier);
    return entry == board->second.end() ? nullptr : &entry->second;
}

} // namespace

void Storyboard::RegisterWindowController(const std::string& storyboard, const std::string& identifier,
                                          WindowControllerFactory factory)
{
    Entries()[storyboard][identifier] = Entry{std::move(factory), nullptr};
}

void Storyboard::RegisterViewController(const std::string& storyboard, const std::string& identifier,
                                        ViewControllerFactory factory)
{
    Entries()[storyboard][identifier] = Entry{nullptr, std::move(factory)};
}

void Storyboard::Unregister(const std::string& storyboard, const std::string& identifier)
{
    auto board = Entries().find(storyboard);
    if (board == Entries().end())
        return;
    board->second.erase(identifier);
    // An empty storyboard is dropped, because StoryboardWithName takes a name's presence in the
    // map to mean it has registrations.
    if (board->second.empty())
        Entries().erase(board);
}

void Storyboard::UnregisterAll() { Entries().clear(); }

bool Storyboard::IsRegistered(const std::string& storyboard, const std::string& identifier)
{
    return Find(storyboard, identifier) != nullptr;
}

foundation::Ref<Storyboard> Storyboard::StoryboardWithName(const std::string& name)
{
    if (Entries().find(name) == Entries().end()) {
        KitLog("Storyboard: no storyboard named \"%s\"", name.c_str());
        return nullptr;
    }
    foundation::Ref<Storyboard> board = foundation::Ref<Storyboard>::Adopt(new (std::nothrow) Storyboard(name));
    return board;
}

foundation::Ref<WindowController> Storyboard::InstantiateWindowController(const std::string& identifier) const
{
    const Entry* entry = Find(name, identifier);
    // Copied: the factory may register or unregister while it runs.
    WindowControllerFactory factory = entry ? entry->window : nullptr;
    // An unknown identifier, an entry of the other kind and a factory that makes none all end as
    // null and share one log message.
    foundation::Ref<WindowController> made = factory ? factory() : nullptr;
    if (!made)
        KitLog("Storyboard \"%s\": no window controller \"%s\"", name.c_str(), identifier.c_str());
    return made;
}

foundation::Ref<ViewController> Storyboard::InstantiateViewController(const std::string& identifier) const
{
    const Entry* entry = Find(name, identifier);
    // Copied as for window controllers: replacing the entry would destroy the function while it
    // runs.
    ViewControllerFactory factory = entry ? entry->view : nullptr;
    foundation::Ref<ViewController> made = factory ? factory() : nullptr;
    if (!made)
        KitLog("Storyboard \"%s\": no view controller \"%s\"", name.c_str(), identifier.c_str());
    return made;
}

foundation::Ref<WindowController> Storyboard_InstantiateWindowController(const std::string& storyboard,
                                                                         const std::string& identifier)
{
    // An unknown storyboard is logged here, an unknown identifier by the call below.
    foundation::Ref<Storyboard> board = Storyboard::StoryboardWithName(storyboard);
    return board ? board->InstantiateWindowController(identifier) : nullptr;
}

foundation::Ref<ViewController> Storyboard_InstantiateViewController(const std::string& storyboard,
                                                                     const std::string& identifier)
{
    foundation::Ref<Storyboard> board = Storyboard::StoryboardWithName(storyboard);
    return board ? board->InstantiateViewController(identifier) : nullptr;
}

} // namespace kit
