#pragma once

#include <QString>

namespace kestrune {

// The operator context: who works with the program. Nothing in the program signs an
// operator in, so these stay empty; the report windows show the first three in their
// status bars.
struct OperatorContext {
    QString OperatorName;
    QString OperatorDeptName;
    QString OperatorPost;
    QString OperatorDeptCode;
    QString OperatorPostCode;
};

const OperatorContext& currentOperator();

} // namespace kestrune
