/*
 * Describes two handler classes to the object system and makes their instances. The first class
 * maps seven callback selectors to methods that store the argument they are given; the second maps
 * none, so a callback sent to it finds no method. The redo event is left out of the first on
 * purpose of the undo test, which expects that lookup to fail.
 */
#include "fakepe/FakePETestHandler.h"

const foundation::Class* FakePETestHandler::StaticClass()
{
    static const foundation::Class type("FakePETestHandler", foundation::Object::StaticClass(), {
        foundation::Method("onPresetLoaded:", &FakePETestHandler::OnPresetLoaded),
        foundation::Method("onPaperSet", &FakePETestHandler::OnPaperSet),
        foundation::Method("onLayerRawDataReady:", &FakePETestHandler::OnLayerRawDataReady),
        foundation::Method("onLayerBasePNGSet:", &FakePETestHandler::OnLayerBasePNGSet),
        foundation::Method("onColorReady:", &FakePETestHandler::OnColorReady),
        foundation::Method("onUndoStackStackEvent:", &FakePETestHandler::OnUndoStackStackEvent),
        foundation::Method("onUndoStackUndoEvent:", &FakePETestHandler::OnUndoStackUndoEvent),
    });
    return &type;
}

foundation::Ref<FakePETestHandler> FakePETestHandler::Make()
{
    // Adopt takes over the new object's first reference without adding one, so a fresh handler has
    // a count of 1.
    return foundation::Ref<FakePETestHandler>::Adopt(new FakePETestHandler());
}

const foundation::Class* FakePESilentHandler::StaticClass()
{
    static const foundation::Class type("FakePESilentHandler", foundation::Object::StaticClass(), {});
    return &type;
}

foundation::Ref<FakePESilentHandler> FakePESilentHandler::Make()
{
    return foundation::Ref<FakePESilentHandler>::Adopt(new FakePESilentHandler());
}
