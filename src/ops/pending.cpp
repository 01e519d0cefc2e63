// Operations of a subsystem still being built; this file goes when they land.
#include "ops/mesh_change.h"
#include "ops/region_copy.h"
#include "ops/region_transform.h"
#include "ops/rotate.h"
#include "ops/thickness.h"
#include "shell/editor_help.h"
#include "shell/previews.h"

void Rotate(Program&, int) {}
void RegionTransform(Program&, int) {}
void RegionCopy(Program&, int) {}
void ThicknessDialog(Program&) {}
void MeshChange(Program&) {}
void ApplyMesh(Program&) {}
void ResampleGrid(Program&, int) {}
void ShowEditorHelp(Program&) {}
void DrawPreview(Program&, int, int, int) {}
