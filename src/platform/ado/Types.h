#pragma once
// The codes of the database layer's enumerations, numerically the same as
// ADO's so that code comparing Field.Type or State against numbers keeps
// working. Only the members this system uses are named.

namespace ado {

enum DataTypeEnum : long {
    adEmpty = 0,
    adSmallInt = 2,
    adInteger = 3,
    adSingle = 4,
    adDouble = 5,
    adCurrency = 6,
    adDate = 7,
    adBSTR = 8,
    adBoolean = 11,
    adDecimal = 14,
    adTinyInt = 16,
    adUnsignedTinyInt = 17,
    adBigInt = 20,
    adGUID = 72,
    adBinary = 128,
    adChar = 129,
    adWChar = 130,
    adNumeric = 131,
    adDBDate = 133,
    adDBTime = 134,
    adDBTimeStamp = 135,
    adVarChar = 200,
    adLongVarChar = 201,
    adVarWChar = 202,
    adLongVarWChar = 203,
    adVarBinary = 204,
    adLongVarBinary = 205,
};

enum ObjectStateEnum : long { adStateClosed = 0, adStateOpen = 1 };

enum CursorTypeEnum : long {
    adOpenUnspecified = -1,
    adOpenForwardOnly = 0,
    adOpenKeyset = 1,
    adOpenDynamic = 2,
    adOpenStatic = 3,
};

enum LockTypeEnum : long {
    adLockUnspecified = -1,
    adLockReadOnly = 1,
    adLockPessimistic = 2,
    adLockOptimistic = 3,
    adLockBatchOptimistic = 4,
};

enum CursorLocationEnum : long { adUseServer = 2, adUseClient = 3 };

enum CommandTypeEnum : long {
    adCmdUnspecified = -1,
    adCmdText = 1,
    adCmdTable = 2,
    adCmdStoredProc = 4,
    adCmdUnknown = 8,
    adCmdTableDirect = 512,
};

enum ExecuteOptionEnum : long { adExecuteNoRecords = 128 };

enum EditModeEnum : long { adEditNone = 0, adEditInProgress = 1, adEditAdd = 2 };

enum PositionEnum : long { adPosUnknown = -1, adPosBOF = -2, adPosEOF = -3 };

enum IsolationLevelEnum : long {
    adXactUnspecified = -1,
    adXactChaos = 16,
    adXactReadUncommitted = 256,
    adXactBrowse = 256,
    adXactReadCommitted = 4096,
    adXactCursorStability = 4096,
    adXactRepeatableRead = 65536,
    adXactSerializable = 1048576,
};

enum SchemaEnum : long { adSchemaColumns = 4, adSchemaTables = 20, adSchemaPrimaryKeys = 28 };

// Error numbers of the layer that the run-time's list does not name.
namespace err {
inline constexpr long NotUpdatable = 3251;         // lock type does not allow changes
inline constexpr long ItemNotFound = 3265;         // no field of that name or ordinal
inline constexpr long MultipleStep = -2147217887;  // a value could not be given to a field
inline constexpr long DataOverflow = -2147217833;  // text longer than the declared length
inline constexpr long Timeout = -2147217871;       // lock or query timeout
inline constexpr long TransactionExists = -2147168227;  // BeginTrans inside a transaction
inline constexpr long NoTransaction = -2147168242;      // Commit/Rollback without one
inline constexpr long CantConvertValue = -2147217913;   // a text the server cannot read as a date or number
}  // namespace err

// Native error numbers of the database server the program tests for.
namespace native {
inline constexpr long DuplicateKey = 2627;
inline constexpr long ForeignKey = 547;       // also a failed CHECK constraint
inline constexpr long NullNotAllowed = 515;
inline constexpr long Truncation = 8152;
inline constexpr long NetworkError = 11;      // the link to the server broke
inline constexpr long InvalidObject = 208;
inline constexpr long InvalidColumn = 207;
inline constexpr long Syntax = 102;
inline constexpr long DateConversion = 241;   // text that is not a date where one is needed
inline constexpr long UnknownFunction = 195;
inline constexpr long CannotOpenDatabase = 4060;
inline constexpr long ServerNotFound = 17;
inline constexpr long LockTimeout = 1222;
inline constexpr long NestedTooDeeply = 191;
inline constexpr long LogUnavailable = 9001;   // a journal left by a killed run that this account cannot undo
}  // namespace native

}  // namespace ado
