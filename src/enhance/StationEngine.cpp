// The station's engine is made here, by the commands that use it, so that
// the store below them never compiles or links the engine.
#include "components/cleanup/CleanupEngine.h"
#include "store/Station.h"

CleanupEngine& Station::Engine() {
    if (!m_engine)
        m_engine = std::make_shared<CleanupEngine>(prompts);
    return *m_engine;
}
