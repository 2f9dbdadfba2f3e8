/*
 * Forwards each filter call to the matching slot of the filter's own table, so callers can drive
 * any filter kind, or none, without checks.
 */
#include "brushes/Filter.h"

namespace {

const FilterOperations* Table(const Filter* filter)
{
    return filter ? filter->operations : nullptr;
}

} // namespace

void Filter_BeginCurve(Filter* filter)
{
    const FilterOperations* table = Table(filter);
    if (table && table->BeginCurve)
        table->BeginCurve(filter);
}

void Filter_GetPointsByAddingPoints(Filter* filter, Array* input, Array* output)
{
    const FilterOperations* table = Table(filter);
    if (!table || !table->GetPointsByAddingPoints)
        return;
    // The record lives on this stack frame, so a filter must not keep its address after returning.
    FilterPointsArguments arguments = {filter, input, output};
    table->GetPointsByAddingPoints(&arguments);
}

void Filter_EndCurve(Filter* filter)
{
    const FilterOperations* table = Table(filter);
    if (table && table->EndCurve)
        table->EndCurve(filter);
}
