#pragma once
// STAND-IN for the light nodes' forgetting of the light set last sent, which the packet kick calls
// (CLightNode::ForgetCurrent), until the light nodes land: no light set is kept yet, so there is
// nothing to forget.
void LightForgetStandIn_ForgetCurrent();
