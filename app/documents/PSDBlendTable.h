// PSDBlendTable: the engine's layer blend numbers (CompositingMode 0-23) to
// indices of the PSD writer's blend-key table, for the document's PSD
// export. Mode 5 (automatic, painted as multiply) writes "mul ", mode 6
// "diss"; a number without a row writes index 1 ("norm").
#pragma once

int PSDBlendTable_IndexForMode(int compositing_mode);
