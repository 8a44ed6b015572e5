#pragma once
// The obstacle kinds of a hole's description and the trees cloned from them, as the in-game course
// and the story stage both make them: from an object pack and the tree animation pack, under a
// parent node with a light set and a fog node, with tree collision when a component is given.
#include <cstdint>

#include "CourseEdit/hep/hep.h"
#include "Game/Course/CourseObject.h"
#include "Lib/Collision/CollisionComponent.h"
#include "Lib/File/PackDir.h"
#include "Lib/Scene/FogNode.h"
#include "Lib/Scene/LightNode.h"

// Where the trees go and what they are made from. Nulls leave a step out.
struct CourseTreeSetup {
  CPackDir* objects = nullptr;
  // True: each obstacle's model and collision sit in an archive "<name>.lza" of the object pack;
  // false: the object pack holds them directly.
  bool archivePerObstacle = true;
  CPackDir* treeAnime = nullptr;
  CSceneNode* parent = nullptr;  // of each obstacle model, which draws the trees cloned from it
  CLightNode* light = nullptr;
  CFogNode* fog = nullptr;
  CCollisionComponent* collision = nullptr;  // one part per hep object; null: trees without collision
  // Called after each hep object with the object count (load progress).
  void (*onObject)(void* context, int count) = nullptr;
  void* context = nullptr;
};

// The obstacle kinds of a description: an array of nodes with its count, and their lookup list.
struct CourseObstacleRefs {
  CCourseObjectNode**& nodes;
  std::int32_t& count;
  CCourseObjectList& list;
};

// A node per obstacle resource of the description, in its order; onNode (when given) after each with
// the number of resources. Returns the number of kinds.
int CourseTrees_MakeObstacles(CHep& hep, CourseObstacleRefs obstacles, void (*onNode)(void*, int) = nullptr,
                              void* context = nullptr);
// Deletes the nodes (and their models) and empties the array and the list.
void CourseTrees_ReleaseObstacles(CourseObstacleRefs obstacles);

// The trees of the description's objects that name an obstacle kind, appended to trees
// (CCourseModelHolder). Returns the number made.
int CourseTrees_Build(const CourseTreeSetup& setup, CHep& hep, const CCourseObjectList& obstacles,
                      CLinkList& trees);
// One tree of the obstacle kind placed by the object (the kind's model is loaded the first time);
// null after one log line when the kind's files are missing.
CCourseModelHolder* CourseTrees_MakeTree(const CourseTreeSetup& setup, CCourseObjectNode* obstacle,
                                         HepObject* object, CLinkList& trees);
