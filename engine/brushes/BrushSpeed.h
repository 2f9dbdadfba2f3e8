// BrushSpeed: the current stroke speed shared by all brushes.
//
// One value per process, 0 at load. The host's brush-speed entry point and
// stroke replay write it on the GL thread under the engine lock; brush
// stamping reads it to choose between stamping along the path and stamping
// by time. Nothing here locks.
#pragma once

extern float Brush_Speed;
