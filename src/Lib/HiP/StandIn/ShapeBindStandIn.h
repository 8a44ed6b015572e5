#pragma once
// STAND-IN for the shape plug-in's re-binding of its textures after a texture reload, until the
// shape plug-in lands (it replaces this folder's file with its own).

// Binds the textures of the current shape plug-ins again: nothing to bind before shapes exist.
void HiShape_BindTextures();
