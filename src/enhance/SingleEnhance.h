#pragma once
class Station;

// The blue panel's commands on the current record: Enhance, Configure
// Enhancement and Remove Enhancement. The image file itself is never changed.
namespace SingleEnhance {
void Enhance(Station& station);
void ConfigureEnhancement(Station& station);
// The caller asks the auto step question first.
void RemoveEnhancement(Station& station);
} // namespace SingleEnhance
