/*
 * Keeps one GL view and one engine for the whole process and brings them back to a known state
 * around each input. EngineFuzzHost_Begin must come first, because the other two calls use the
 * view it creates; an entry then runs its own frames and finishes with EngineFuzzHost_End.
 */
#include "EngineFuzzHost.h"

#include "api/PenolithEngine.h"
#include "renderer/DrawingRenderer.h"
#include "support/GLTestView.h"
#include "support/HeadlessGL.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

std::unique_ptr<GLTestView> view;
// Counts the inputs after the first, which builds the document without raising it. With an
// interval of 200, the 201st and 401st inputs rebuild the surface.
int inputs = 0;

void MakeDocument()
{
    view->Bind();
    PEOnSurfaceCreated();
    PEOnSurfaceChanged(EngineFuzzHost_Width, EngineFuzzHost_Height, 1.0f, 1.0f);
    PESetScreenSize(EngineFuzzHost_Width, EngineFuzzHost_Height, 1.0f, 1.0f);
    PESetLayerIndex(1);
    EngineFuzzHost_Frame();
}

void ResetReplaySettings()
{
    recordDocumentSize = PointMake(0, 0);
    lastReplayedRecordEvent = 0;
    PESetReplayOrientation(0);
    PESetReplayDocumentOffset(0, 0);
    PESetReplayDocumentSize(1, 1);
}

} // namespace

void EngineFuzzHost_Begin()
{
    if (!view) {
        // llvmpipe rasterises on the calling thread unless told otherwise.
        setenv("LP_NUM_THREADS", "0", 0);
        std::string error;
        if (!GLTestContext_MakeCurrent(&error)) {
            std::fprintf(stderr, "no headless GL context: %s\n", error.c_str());
            std::abort();
        }
        view = std::make_unique<GLTestView>(EngineFuzzHost_Width, EngineFuzzHost_Height);
        MakeDocument();
    } else if (++inputs % EngineFuzzHost_Rebuild == 0) {
        MakeDocument();
    }
    ResetReplaySettings();
}

void EngineFuzzHost_Frame()
{
    view->Bind();
    PEOnDrawFrame();
}

void EngineFuzzHost_End()
{
    // Order matters: the first frame settles the cancelled stroke before the undo records are
    // dropped, and the second settles that drop before the next input begins.
    PECancelCurrentStroke();
    EngineFuzzHost_Frame();
    PEInitUndoManager();
    EngineFuzzHost_Frame();
}
