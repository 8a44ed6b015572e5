#pragma once
// The class of each game camera id.

class CGameCamera;

// A new camera of slot id's class (game heap); null for the empty slots 17, 31 and 32. The slots
// whose cameras are not built yet hold camera 0's class, which keeps the view it takes over.
CGameCamera* CreateGameCamera(int id);
