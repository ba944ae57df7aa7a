// Tallywick framework: the data-diskette layer in one include.
#pragma once

#include "framework/files/accounts.h"
#include "framework/files/data_file.h"
#include "framework/files/detail.h"
#include "framework/files/encoding.h"
#include "framework/files/help_files.h"
#include "framework/files/indexes.h"
#include "framework/files/outline.h"
#include "framework/files/payees.h"
#include "framework/files/records.h"
#include "framework/files/transactions.h"
#include "framework/files/user_record.h"
