// FakePETestHandler: a handler object for the fake's tests that answers the
// callbacks the tests send and keeps every argument array it receives.
#pragma once

#include "foundation/Array.h"
#include "foundation/Object.h"
#include "foundation/Ref.h"

#include <string>
#include <utility>
#include <vector>

class FakePETestHandler : public foundation::Object {
    FOUNDATION_CLASS(FakePETestHandler)

    static foundation::Ref<FakePETestHandler> Make();

    // Selector and the argument received (retained; null kept).
    std::vector<std::pair<std::string, foundation::Ref<foundation::Object>>> received;

    void OnPresetLoaded(foundation::Object* arguments) { Keep("onPresetLoaded:", arguments); }
    void OnPaperSet(foundation::Object* arguments) { Keep("onPaperSet", arguments); }
    void OnLayerRawDataReady(foundation::Object* arguments) { Keep("onLayerRawDataReady:", arguments); }
    void OnLayerBasePNGSet(foundation::Object* arguments) { Keep("onLayerBasePNGSet:", arguments); }
    void OnColorReady(foundation::Object* arguments) { Keep("onColorReady:", arguments); }
    void OnUndoStackStackEvent(foundation::Object* arguments) { Keep("onUndoStackStackEvent:", arguments); }
    void OnUndoStackUndoEvent(foundation::Object* arguments) { Keep("onUndoStackUndoEvent:", arguments); }

private:
    void Keep(const char* selector, foundation::Object* arguments)
    {
        received.emplace_back(selector, foundation::Ref<foundation::Object>::Retain(arguments));
    }
};

// Answers no method at all.
class FakePESilentHandler : public foundation::Object {
    FOUNDATION_CLASS(FakePESilentHandler)

    static foundation::Ref<FakePESilentHandler> Make();
};
