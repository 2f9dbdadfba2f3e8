// Storyboard: the registry that stands in for storyboard and nib files: a
// storyboard name and a controller identifier name a factory that makes a
// window controller or a view controller.
//
// Modules register their controllers at start-up (or tests register theirs)
// with RegisterWindowController / RegisterViewController; registering a pair
// again replaces its factory. Callers load a storyboard by name and
// instantiate a controller by identifier, as they would from a storyboard
// file: StoryboardWithName answers null (and logs) when nothing is
// registered under the name; Instantiate... answers null (and logs) when the
// identifier is not registered in that storyboard, when it names the other
// kind of controller, or when the factory makes none.
//
// Ownership: the registry keeps the factories (and what they capture) until
// they are replaced or unregistered. Each instantiation is a new controller,
// owned by the caller. Main thread only.
#pragma once

#include "foundation/Object.h"
#include "foundation/Ref.h"
#include "kit/ViewController.h"
#include "kit/WindowController.h"

#include <functional>
#include <string>

namespace kit {

using WindowControllerFactory = std::function<foundation::Ref<WindowController>()>;
using ViewControllerFactory = std::function<foundation::Ref<ViewController>()>;

class Storyboard final : public foundation::Object {
    FOUNDATION_CLASS(Storyboard)

    static void RegisterWindowController(const std::string& storyboard, const std::string& identifier,
                                         WindowControllerFactory factory);
    static void RegisterViewController(const std::string& storyboard, const std::string& identifier,
                                       ViewControllerFactory factory);
    static void Unregister(const std::string& storyboard, const std::string& identifier);
    // Forgets every registration (tests start clean).
    static void UnregisterAll();
    static bool IsRegistered(const std::string& storyboard, const std::string& identifier);

    // Null, logged, when nothing is registered under `name`.
    static foundation::Ref<Storyboard> StoryboardWithName(const std::string& name);

    const std::string& Name() const { return name; }
    foundation::Ref<WindowController> InstantiateWindowController(const std::string& identifier) const;
    foundation::Ref<ViewController> InstantiateViewController(const std::string& identifier) const;

private:
    explicit Storyboard(std::string name) : name(std::move(name)) {}
    std::string name;
};

// Storyboard_Load(name)->Instantiate...(identifier) in one step: null
// (logged) when either is missing.
foundation::Ref<WindowController> Storyboard_InstantiateWindowController(const std::string& storyboard,
                                                                         const std::string& identifier);
foundation::Ref<ViewController> Storyboard_InstantiateViewController(const std::string& storyboard,
                                                                     const std::string& identifier);

} // namespace kit
