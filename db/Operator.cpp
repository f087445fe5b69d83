/*
 * One default-built operator context, made on first use and shared.
 */
#include "db/Operator.h"

namespace kestrune {

const OperatorContext& currentOperator()
{
    static const OperatorContext context;
    return context;
}

} // namespace kestrune
