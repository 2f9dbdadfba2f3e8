// PenolithTextEditorPresenter: the document window controller's share of
// the text tool: it opens the one text editor over the canvas and lands its
// text in the engine.
//
//   showTextEditorAt    makes the editor once (its delegate: this), gives it
//                       the colour and font of the panels when they are
//                       there, and, unless it is already open, lays it over
//                       the canvas (the canvas's frame in the canvas's
//                       superview), centres the box on the point (canvas
//                       points, y up) and starts typing
//   fontWasSelected     a font picked: an open editor takes its name and
//                       file; otherwise the editor opens at the canvas's
//                       centre with it
//   committed text      the editor's pixels go to the engine's render layer
//                       (stroke opacity 1, PESetRenderLayerWithRawData with
//                       no alpha lock, no handler, size 0 x 0), which is
//                       committed into the current layer with its undo
//                       record (PEApplyRenderLayer); the canvas draws at
//                       once and reports the layer edited; the editor goes
//                       and the canvas takes the keyboard again
//   cancelled text      the editor goes, the canvas takes the keyboard
//
// Hooks (empty: the panel is not there):
//   textColor      the colour mixer's colour; empty: the editor keeps its
//                  own (black at first)
//   selectedFont   the font picker's font name and font file name; empty:
//                  the editor keeps its own ("Standard" at first, which is
//                  the system font)
//
// Ownership: the presenter owns the editor; the canvas is borrowed and must
// outlive the presenter. Main thread only.
#pragma once

#include "canvas/PenolithTextEditorViewController.h"

#include "foundation/Ref.h"
#include "kit/Color.h"
#include "kit/Geometry.h"

#include <functional>
#include <string>
#include <utility>

class PenolithView;

struct PenolithTextEditorPresenterHooks {
    std::function<kit::Color()> textColor;
    // (font name, font file name)
    std::function<std::pair<std::string, std::string>()> selectedFont;
};

class PenolithTextEditorPresenter final : public PenolithTextEditorViewControllerDelegate {
public:
    explicit PenolithTextEditorPresenter(PenolithView* canvas, PenolithTextEditorPresenterHooks hooks = {});
    ~PenolithTextEditorPresenter() override;

    void showTextEditorAt(kit::Point point);
    void fontWasSelected(const std::string& fontName, const std::string& fontFileName);
    bool isEditorOpen() const;
    // The editor, once made; null before.
    PenolithTextEditorViewController* editor() const { return editor_.Get(); }

    void textEditorViewControllerDidValidEdition(PenolithTextEditorViewController* editor) override;
    void textEditorViewControllerDidCancelEdition(PenolithTextEditorViewController* editor) override;

private:
    void removeEditor();

    PenolithView* canvas; // borrowed
    PenolithTextEditorPresenterHooks hooks;
    foundation::Ref<PenolithTextEditorViewController> editor_;
};
