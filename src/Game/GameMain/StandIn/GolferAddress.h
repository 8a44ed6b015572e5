#pragma once
// Stand-in for the golfer's preparation of the shot set-up step until the aiming part of the round
// lands: the current golfer stands at its ball at address with the club group's motion, on the ground
// of the course around it, and starts counting towards its idle motion.
class CBall;
class CCharacter;
class CClub;
class CHeightMap;
class CModelNode;

// ground: the course model (its collision gives the golfer's height map), may be null; the club set
// goes into the golfer's hands.
void StandIn_GolferAtAddress(CCharacter* chara, CBall* ball, CClub* club, CModelNode* ground,
                             CHeightMap* legRecord);
