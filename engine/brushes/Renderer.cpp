/*
 * Forwards stroke rendering calls to whichever implementation a renderer's operation table holds.
 * Each dispatcher first asks HasSlot whether the call can be made, then passes either the renderer
 * alone or a stack record that begins with it. An empty slot is a normal state, so an
 * implementation fills in just the operations it needs and callers need no checks of their own. No
 * state is kept here between calls.
 */
#include "brushes/Renderer.h"

namespace {

// The table of a renderer that can be called, or null.
const RendererOperations* Table(const Renderer* renderer)
{
    return renderer ? renderer->operations : nullptr;
}

// Whether the slot can be called; when not, a dispatcher answers its
// default without calling anything.
template <typename Slot>
bool HasSlot(const Renderer* renderer, Slot RendererOperations::*slot)
{
    // Both a null renderer and a renderer without a table arrive here as a null table.
    const RendererOperations* table = Table(renderer);
    // The table is tested before the member pointer reads the slot from it, so the order of the
    // two operands matters.
    return table && table->*slot;
}

} // namespace

void Renderer_BeginCurve(Renderer* renderer)
{
    // The direct access to the table below relies on HasSlot having ruled out a null renderer and
    // a null table; the other dispatchers follow the same pattern.
    if (HasSlot(renderer, &RendererOperations::BeginCurve))
        renderer->operations->BeginCurve(renderer);
}

void Renderer_RenderLine(Renderer* renderer, Point from, Point to, float share, Rect* dirty)
{
    if (!HasSlot(renderer, &RendererOperations::RenderLine))
        return;
    // The values are matched to the record by position, so they must keep the field order of
    // RendererLineArguments.
    RendererLineArguments arguments = {renderer, from, to, share, dirty};
    renderer->operations->RenderLine(&arguments);
}

bool Renderer_Flush(Renderer* renderer, bool force, Rect* dirty)
{
    // With an empty slot the dirty rectangle is left untouched, so the caller's preset value
    // stands.
    if (!HasSlot(renderer, &RendererOperations::Flush))
        return false;
    RendererFlushArguments arguments = {renderer, force, dirty};
    return renderer->operations->Flush(&arguments);
}

void Renderer_RenderTap(Renderer* renderer, Point point, Rect* dirty)
{
    if (!HasSlot(renderer, &RendererOperations::RenderTap))
        return;
    RendererTapArguments arguments = {renderer, point, dirty};
    renderer->operations->RenderTap(&arguments);
}

void Renderer_EndCurve(Renderer* renderer)
{
    if (HasSlot(renderer, &RendererOperations::EndCurve))
        renderer->operations->EndCurve(renderer);
}

void Renderer_SetShader(Renderer* renderer, const char* name)
{
    if (!HasSlot(renderer, &RendererOperations::SetShader))
        return;
    // Only the pointer to the name is passed on, so the text has to stay alive until the call
    // returns.
    RendererShaderArguments arguments = {renderer, name};
    renderer->operations->SetShader(&arguments);
}

Shader* Renderer_GetShader(Renderer* renderer)
{
    // Null can mean an empty slot as well as an implementation that answered null; the caller
    // cannot tell the two apart.
    return HasSlot(renderer, &RendererOperations::GetShader) ? renderer->operations->GetShader(renderer) : nullptr;
}

void Renderer_SetState(Renderer* renderer, Array* state)
{
    if (!HasSlot(renderer, &RendererOperations::SetState))
        return;
    RendererStateArguments arguments = {renderer, state};
    renderer->operations->SetState(&arguments);
}

Array* Renderer_GetState(Renderer* renderer)
{
    return HasSlot(renderer, &RendererOperations::GetState) ? renderer->operations->GetState(renderer) : nullptr;
}

Array* Renderer_GetDependencies(Renderer* renderer)
{
    return HasSlot(renderer, &RendererOperations::GetDependencies) ? renderer->operations->GetDependencies(renderer) : nullptr;
}

uint8_t Renderer_AlphaMode(Renderer* renderer, bool tap)
{
    // An empty slot gives mode 0, the same number an implementation may answer itself.
    if (!HasSlot(renderer, &RendererOperations::AlphaMode))
        return 0;
    RendererAlphaModeArguments arguments = {renderer, tap};
    return renderer->operations->AlphaMode(&arguments);
}

float Renderer_AlphaModeLevel(Renderer* renderer, bool tap)
{
    // The operation answers through a pointer to this float, so an implementation that writes
    // nothing still yields 0.0.
    float value = 0.0f;
    if (!HasSlot(renderer, &RendererOperations::AlphaModeLevel))
        return value;
    RendererAlphaValueArguments arguments = {renderer, tap, &value};
    renderer->operations->AlphaModeLevel(&arguments);
    return value;
}

float Renderer_AlphaModeWetOpacity(Renderer* renderer, bool tap)
{
    float value = 0.0f;
    if (!HasSlot(renderer, &RendererOperations::AlphaModeWetOpacity))
        return value;
    RendererAlphaValueArguments arguments = {renderer, tap, &value};
    renderer->operations->AlphaModeWetOpacity(&arguments);
    return value;
}

void Renderer_AlphaRenderLine(Renderer* renderer, Point from, Point to, float share, Rect* dirty)
{
    // The alpha operations share the argument records of the plain ones but have slots of their
    // own. There is no fallback: a renderer with only RenderLine filled in draws nothing through
    // this dispatcher.
    if (!HasSlot(renderer, &RendererOperations::AlphaRenderLine))
        return;
    RendererLineArguments arguments = {renderer, from, to, share, dirty};
    renderer->operations->AlphaRenderLine(&arguments);
}

bool Renderer_AlphaFlush(Renderer* renderer, bool force, Rect* dirty)
{
    // This looks at AlphaFlush alone, so a renderer that has just Flush answers false here.
    if (!HasSlot(renderer, &RendererOperations::AlphaFlush))
        return false;
    RendererFlushArguments arguments = {renderer, force, dirty};
    return renderer->operations->AlphaFlush(&arguments);
}

void Renderer_AlphaRenderTap(Renderer* renderer, Point point, Rect* dirty)
{
    if (!HasSlot(renderer, &RendererOperations::AlphaRenderTap))
        return;
    RendererTapArguments arguments = {renderer, point, dirty};
    renderer->operations->AlphaRenderTap(&arguments);
}

void Renderer_WillRenderOnLayer(Renderer* renderer, Layer* layer)
{
    if (!HasSlot(renderer, &RendererOperations::WillRenderOnLayer))
        return;
    RendererLayerArguments arguments = {renderer, layer};
    renderer->operations->WillRenderOnLayer(&arguments);
}

bool Renderer_IsEraserNeeded(Renderer* renderer)
{
    return HasSlot(renderer, &RendererOperations::IsEraserNeeded) ? renderer->operations->IsEraserNeeded(renderer) : false;
}

bool Renderer_CanRelyOnScissor(Renderer* renderer)
{
    // Without an answer compositing may be limited to the stroke's area.
    return HasSlot(renderer, &RendererOperations::CanRelyOnScissor) ? renderer->operations->CanRelyOnScissor(renderer) : true;
}

// The slot behind this dispatcher is spelled SaveState, so a search for one spelling misses the
// other.
void Renderer_SaveSate(Renderer* renderer)
{
    if (HasSlot(renderer, &RendererOperations::SaveState))
        renderer->operations->SaveState(renderer);
}

void Renderer_RestoreSate(Renderer* renderer)
{
    if (HasSlot(renderer, &RendererOperations::RestoreState))
        renderer->operations->RestoreState(renderer);
}
