// PaperRecord: the undo record "paper", which keeps the paper settings a
// paper change replaced.
//
// Stacking copies the current settings: layer 0's background image name and
// background colour and the paper's alpha and colour grain names
// (`paperAlphaGrain`, `paperColorGrain`). Undo and redo swap the copy with
// the current settings, then give the render layer's grain slot 2 the alpha
// grain (slot mode 0) or the colour grain (modes 1 to 3). The paper change
// stacks, in one group, a redoable snapshot of layer 0 and this record
// before it applies the new paper. Inside the frame, engine lock held;
// nothing while `disableUndoStack` is set or without an undo stack.
//
// Ownership: the record owns its copies; dropping it frees them.
#pragma once

void DrawingRenderer_StackPaper();
