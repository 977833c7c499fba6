/*
 * Keeps the options for the model's lifetime and routes destruction through FormDestroy().
 */
#include "project/FormModel.h"

namespace rzk {

FormModel::FormModel(FormOptions options_in) : options(std::move(options_in)) {}

FormModel::~FormModel() { FormDestroy(); }

void FormModel::FormCreate() {}

void FormModel::FormDestroy() {}

}  // namespace rzk
