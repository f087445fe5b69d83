#include "db/Operator.h"

const OperatorContext& currentOperator()
{
    static const OperatorContext context;
    return context;
}
