#pragma once
// The class of each game camera id.

class CGameCamera;

// A new camera of slot id's class (game heap); null for the empty slots 17, 31 and 32; camera 0's
// class for id 0 (and any id outside 0-37).
CGameCamera* CreateGameCamera(int id);
