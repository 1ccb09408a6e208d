#pragma once
#include "components/cleanup/CleanupSettings.h"
#include "imaging/PixChecks.h"
#include <functional>

// The engine's operations on one page, each a free function on a working
// page (1, 8 or 32 bpp without colormap). They are applied in the order of
// ProcessPage and each does nothing when its group is off.
namespace cleanup {

struct Page {
    Page() = default;
    Page(PixPtr pix, int dpi) : pix(std::move(pix)), dpi(dpi) {}

    PixPtr pix;
    int dpi = 300; // resolution to size things by: the stored one when it is plausible, else the text's
    // After a turn: the pixels brought in from beyond the scanned image (1 bpp),
    // which border removal treats as lying beyond the page edge. Null otherwise.
    PixPtr outside;
    // The pictures of the page as PictureMask finds them, kept until the page
    // is resized or turned (a turn leaves a page without pictures without).
    // Null until first asked for, and when the page has none.
    PixPtr pictures;
    bool picturesKnown = false;
    // A colour page in grey, which every look at its ink starts from: made
    // once, painted along by EraseMasked, dropped when the pixels move.
    PixPtr grey;
};

// The page in grey (the page itself when it is not in colour).
PIX* GreyOf(Page& page);
// Puts a new image in the page's place, forgetting what was found on the old one.
void ReplacePixels(Page& page, PixPtr pix);

// The resolution the page's sizes are measured with: the stored x resolution
// when the page is then between 3 and 17 inches on its longer side and the
// text does not plainly contradict a software default (0, 72 or 96 are often
// written whatever was scanned); else the resolution of the text; else 300.
int EffectiveDpi(PIX* pix);
// The resolution the text of a page suggests (its middle letter height), or 0
// when there is too little text to tell.
int ResolutionFromText(PIX* pix);
// Pictures (halftones, photographs, engravings, drawings) and large letters as
// a 1 bpp mask of the page's size. Lines of ordinary text, flat dark areas and
// paper are outside it. Erasers leave what lies inside alone.
PixPtr PictureMask(PIX* pix, int dpi);
// The page's picture mask, found once; null when the page has no pictures.
PIX* Pictures(Page& page);
// Forgets the page's pictures after its pixels moved.
void ForgetPictures(Page& page);
// Pixels for a length in millimetres at `dpi` (at least 1).
int MmToPixels(double mm, int dpi);

// Ink as a 1 bpp image (1 = dark): the page itself when bilevel, otherwise a
// global threshold `reach` of the way from the paper to the darkest ink (0.5:
// halfway; smaller takes in fainter strokes).
PixPtr InkMask(PIX* pix, double reach = 0.5);
// Paints the pixels set in `mask` (1 bpp, same size) in the colour of the
// paper around them (white on bilevel pages).
void EraseMasked(Page& page, PIX* mask);

// Orientation: quarter turns clockwise applied (0 to 3) when the text
// detector is confident, else 0.
int CorrectOrientation(Page& page, const CleanupSettings& s);
// The angle in degrees (clockwise) that straightens `ink`, or NaN when no
// angle is found within +-maxAngle that is either clear at once or found
// again at a second reduction.
double FindSkew(PIX* ink, double maxAngle, int dpi);
// The same with a floor on the finder's confidence; from 3 on, an angle is
// taken only when a second reduction agrees with it.
double FindSkewAbove(PIX* ink, double maxAngle, int dpi, float minConfidence);
// The skew of text lines by the feet of their letters (the bottom middle of
// each shape of `letters`, 1 bpp): projected across the page, they pile up in
// the fewest rows along the lines. A method of its own, apart from the ink
// profile FindSkew measures. `sharpness` is the best projection's score over
// the middle score of all angles tried: near 1 without text lines.
struct BaselineSkew {
    double angle = 0; // clockwise degrees that straighten the lines
    double sharpness = 0;
    int points = 0;
    bool ok = false;
};
BaselineSkew SkewFromBaselines(PIX* letters, double maxAngle, bool halves = false);
// The same on the boxes of the letters of a `width` x `height` page, for a
// caller that has them already.
BaselineSkew SkewFromBaselines(BOXA* letters, int width, int height, double maxAngle, bool halves = false);
// The straightening angle of a page as Deskew measures it, on its ink less the
// solid dark areas joined to the edge: the feet of its letters and the ink
// profile must find the same lines. `hasPictures` is asked only when the page
// shows no letter lines. NaN when no angle is found.
double MeasureSkew(PIX* page, double maxAngle, int dpi, const std::function<bool()>& hasPictures);
double MeasureSkew(PIX* page, double maxAngle, int dpi, PIX* pictures = nullptr);
// Deskew: the angle turned (0 when nothing was done).
double Deskew(Page& page, const CleanupSettings& s);
// Turns the page about its centre by `degrees` clockwise, bringing in white.
void RotatePage(Page& page, double degrees);

// Erasers: each returns the number of pixels it painted white.
long RemoveBlackBorder(Page& page, const CleanupSettings& s);
long RemoveHolePunches(Page& page, const CleanupSettings& s);
long RemoveLines(Page& page, const CleanupSettings& s);
long Despeckle(Page& page, const CleanupSettings& s);

// Crops to the ink plus the margin; returns whether the page was cropped.
bool AutoCrop(Page& page, const CleanupSettings& s);
// Background normalisation and adaptive binarisation of a grey or colour page.
bool Binarize(Page& page, const CleanupSettings& s);
// Resize by percent or to a page size (resolution kept) and change of resolution (resampled).
bool Resize(Page& page, const CleanupSettings& s);
bool ChangeResolution(Page& page, const CleanupSettings& s);

// Every cleanup group in order, then resize and resolution.
void ProcessPage(Page& page, const CleanupSettings& s);

} // namespace cleanup
