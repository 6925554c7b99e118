#include "catsearch/CatSearch.h"
#include "shell/MainController.h"
#include "shell/SharedStore.h"

namespace hc {

void CatSearch::findAt(int index) {
    if (!m_view || index < 0 || index >= HidingPlaceCount) return;
    CatSearchView& v = *m_view;
    viv();
    ++nay;
    m_run.vibration.pulseByRule(m_run.sharedStore());
    rec();
    v.na->setText(std::to_string(nay));
    for (rt::Node* place : v.places) place->hide();
    // Flagged before the draw, so the place just found is never drawn again.
    yu[index] = 1;
    nn();
}

}  // namespace hc
