#include "engine/render/Terrain.h"

namespace wattle {

void Terrain::describe(TypeBuilder<Terrain>& t) {
    t.field("detailObjectDistance", &Terrain::detailObjectDistance);
}

WATTLE_COMPONENT(Terrain);

}  // namespace wattle
