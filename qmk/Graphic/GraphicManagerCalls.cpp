/*
 * Forwards the engine's calls to CGraphic's one texture manager and one vertex manager. The digit
 * in an upload's name is the mode it passes on, and the manager's result is returned unchanged.
 */
#include "qmk/Graphic/GraphicManagerCalls.h"

#include "qmk/Graphic/Graphic.h"

bool TextureUploadMode0(GsTexDesc* desc) { return CGraphic::m_Texture.Upload(desc, 0); }
bool TextureUploadMode2(GsTexDesc* desc) { return CGraphic::m_Texture.Upload(desc, 2); }
bool TextureUploadMode5(GsTexDesc* desc) { return CGraphic::m_Texture.Upload(desc, 5); }
void TextureRelease(GsTexDesc* desc) { CGraphic::m_Texture.Unload(desc); }

bool ModelUploadMode0(VertexArrayRecord* pArray) { return CGraphic::m_Vertex.Upload(pArray, 0); }
bool ModelUploadMode2(VertexArrayRecord* pArray) { return CGraphic::m_Vertex.Upload(pArray, 2); }
void ModelRelease(VertexArrayRecord* pArray) { CGraphic::m_Vertex.Unload(pArray); }
