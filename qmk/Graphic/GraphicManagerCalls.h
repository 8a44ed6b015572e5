#pragma once
// The engine's upload and release calls on the one texture manager and vertex manager the graphics
// class holds.
#include "qmk/qmkTexture/Texture.h"
#include "qmk/qmkVertex/Vertex.h"

bool TextureUploadMode0(GsTexDesc* desc);
bool TextureUploadMode2(GsTexDesc* desc);
bool TextureUploadMode5(GsTexDesc* desc);
void TextureRelease(GsTexDesc* desc);

bool ModelUploadMode0(VertexArrayRecord* pArray);
bool ModelUploadMode2(VertexArrayRecord* pArray);
void ModelRelease(VertexArrayRecord* pArray);
