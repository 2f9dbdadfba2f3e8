// DocumentTestSupport: what the document tests over the recording fake
// engine share: a handler that keeps the layer reads it is answered, and a
// fixture with a wrapper of its own over a recording canvas, its layers set
// up with given settings.
#pragma once

#include "app/canvas/RecordingCanvas.h"
#include "fakepe/FakePE.h"

#include "canvas/PenolithEngineWrapper.h"

#include "foundation/Array.h"
#include "foundation/Dictionary.h"
#include "foundation/Number.h"
#include "foundation/Object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Keeps each onLayerRawDataReady: answer as "index:length" ("index:null"
// for the null marker).
class LayerReadHandler final : public foundation::Object {
    FOUNDATION_CLASS(LayerReadHandler)

    static foundation::Ref<LayerReadHandler> Make()
    {
        return foundation::Ref<LayerReadHandler>::Adopt(new LayerReadHandler());
    }
    void onLayerRawDataReady(foundation::Object* arguments)
    {
        auto* list = foundation::As<foundation::Array>(arguments);
        auto* index = list ? foundation::As<foundation::Number>(list->ObjectAtIndex(0)) : nullptr;
        auto* data = list ? foundation::As<foundation::Data>(list->ObjectAtIndex(1)) : nullptr;
        answers.push_back(std::to_string(index ? index->LongLongValue() : -1) + ":" +
                          (data ? std::to_string(data->Length()) : std::string("null")));
    }
    std::vector<std::string> answers;

private:
    LayerReadHandler() = default;
};

inline const foundation::Class* LayerReadHandler::StaticClass()
{
    static const foundation::Class type("LayerReadHandler", foundation::Object::StaticClass(), {
        foundation::Method("onLayerRawDataReady:", &LayerReadHandler::onLayerRawDataReady),
    });
    return &type;
}

struct TestLayerSettings {
    int mode = 0;
    double opacity = 100.0;
    bool hidden = false;
};

class DocumentEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FakePE_Reset();
        wrapper = PenolithEngineWrapper::make();
        wrapper->setViewToRefresh(&canvas);
        FakePE_TakeCalls();
    }
    void TearDown() override
    {
        wrapper->setViewToRefresh(nullptr);
        FakePE_Reset();
    }

    // The wrapper's layer information for these layers, bottom first.
    void SetLayers(const std::vector<TestLayerSettings>& layers)
    {
        foundation::Ref<foundation::Array> info = foundation::Array::Make();
        for (const TestLayerSettings& layer : layers) {
            foundation::Ref<foundation::Dictionary> entry = PenolithEngineWrapper::defaultLayerInfo();
            entry->SetObjectForKey(foundation::Number::MakeInt(layer.mode).Get(), PenolithLayerInfoBlendModeKey);
            entry->SetObjectForKey(foundation::Number::MakeDouble(layer.opacity).Get(), PenolithLayerInfoOpacityKey);
            entry->SetObjectForKey(foundation::Number::MakeBool(layer.hidden).Get(), PenolithLayerInfoHiddenKey);
            info->AddObject(entry.Get());
        }
        wrapper->setLayersInfo(info);
        FakePE_TakeCalls();
    }

    CanvasJournal journal;
    RecordingCanvas canvas{&journal};
    foundation::Ref<PenolithEngineWrapper> wrapper;
};
