// The cup marker's placement, fade by distance and see-through second drawing.
#include "Game/GameMain/CupMarker.h"

#include "Game/Course/CourseObject.h"
#include "Lib/Scene/LightNode.h"

// Places a model just under the cup point, fades it by the eye's distance and draws it once or
// twice. Update writes the alpha into the light's ambient w, which Draw borrows for the second
// pass and then puts back. The cup, eye and light must be filled in before Update runs.
float CupMarker_Alpha(float d2) {
  if (d2 < 25.0f) return 0.0f;
  if (d2 < 255.0f) return (d2 - 25.0f) * 0.0028985508f;
  return 1.0f;
}

CCupMarker::CCupMarker() : m_Model(this) {}

CCupMarker::~CCupMarker() { CPriorityList::Unlink(this); }

void CCupMarker::Update() {
  m_Model.m_vTranslation = Vector4{m_vCup.x, m_vCup.y - 0.01f, m_vCup.z, 1.0f};
  ModelNodeEx_Compose(&m_Model);
  const float dx = m_vEye.x - m_Model.m_vTranslation.x;
  const float dy = m_vEye.y - m_Model.m_vTranslation.y;
  const float dz = m_vEye.z - m_Model.m_vTranslation.z;
  const float d2 = dx * dx + dy * dy + dz * dz;
  // Squared metres, so 64 is 8 m; there the fade gives (64 - 25) * 0.0028985508, about 0.11.
  if (d2 < 64.0f) {
    // Too near to be of use: hidden, only the animation frame kept going.
    m_Model.m_bVisible = 0;
    m_Model.ApplyFrame();
    return;
  }
  m_Model.m_bVisible = 1;
  m_fAlpha = CupMarker_Alpha(d2);
  if (m_pLight) {
    m_pLight->m_vAmbient = Vector4{1.0f, 1.0f, 1.0f, m_fAlpha};
    CLightNode::ForgetCurrent();
  }
  m_Model.ApplyFrame();
}

void CCupMarker::Model::Draw() { m_pOwner->Draw(); }

void CCupMarker::Draw() {
  m_Model.CModelNode::Draw();
  // The second pass needs the light, since its alpha is set there.
  if (!m_bSeeThrough || !m_pLight) return;
  const float alpha = m_pLight->m_vAmbient.w;
  const std::uint8_t visible = m_Model.m_bVisible, hidden = m_Model.m_bHidden;
  CLightNode::ForgetCurrent();
  m_pLight->m_vAmbient.w = 0.5f;
  m_Model.SetShapeAttrA(2);
  m_Model.CModelNode::Draw();
  m_Model.SetShapeAttrA(4);
  m_pLight->m_vAmbient.w = alpha;
  m_Model.m_bVisible = visible;
  m_Model.m_bHidden = hidden;
  CLightNode::ForgetCurrent();
}
