#pragma once

#include <algorithm>
#include <vector>

// Thinning of dense traces for drawing. A trace of far more points than device pixel columns
// draws, in each column, a vertical stroke from its lowest to its highest point joined to its
// neighbours; its first, lowest, highest and last point in that column draw that stroke. Only
// the pixels where a slanted stroke crosses a column boundary may differ from drawing every
// point.

// Appends to `out` the indexes first ... last of a trace, keeping in each run of consecutive
// points in one column (equal column(i)) the run's first point, its lowest and highest by
// key(i) (the first of equal keys) and its last point, in index order. key must order the
// points as their heights do; it may be cheaper than the height itself.
template <class Column, class Key>
void AppendColumnPicks(int first, int last, Column column, Key key, std::vector<int>& out) {
    int i = first;
    while (i <= last) {
        const auto cell = column(i);
        int j = i, low = i, high = i;
        auto lowKey = key(i), highKey = lowKey;
        while (j < last && column(j + 1) == cell) {
            ++j;
            const auto k = key(j);
            if (k < lowKey) lowKey = k, low = j;
            if (k > highKey) highKey = k, high = j;
        }
        out.push_back(i);
        const int a = std::min(low, high), b = std::max(low, high);
        if (a != i) out.push_back(a);
        if (b != a && b != j) out.push_back(b);
        if (j != i) out.push_back(j);
        i = j + 1;
    }
}
