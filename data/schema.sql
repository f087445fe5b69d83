-- The charging database as Kestrune reads it, in SQLite form. Codes and numbers are TEXT;
-- dates are ISO date-time text ("2023-05-31 14:20:00", milliseconds optional); amounts and
-- rates are REAL. Such text sorts as the time it stands for, so a period is read as a range
-- on the column itself: 开票日期 >= '2023-05-01' And 开票日期 < '2023-06-01' (date-only
-- bounds: a bill at "2023-05-01 00:00:00" sorts after '2023-05-01', and would sort before
-- a longer bound such as '2023-05-01 00:00:00.000').
-- Kestrune never writes to this database; the demo generator and the tests fill it.

CREATE TABLE 票据 (
    ID INTEGER PRIMARY KEY,
    票据编号 TEXT,
    入库单编号 TEXT,
    开票日期 TEXT,
    收款日期 TEXT,
    作废日期 TEXT,
    退票日期 TEXT,
    内换日期 TEXT,
    内换票据编号 TEXT,
    对应调换票据入库单 TEXT,
    被换票票据编号 TEXT,
    被换票入库单编号 TEXT,
    开票部门编号 TEXT,
    金额 REAL,
    收款方式 TEXT,
    付款人 TEXT,
    地址 TEXT,
    预开 INTEGER NOT NULL DEFAULT 0,
    收款人 TEXT,
    开票人 TEXT,
    交易订单号 TEXT,
    发票代码 TEXT
);

CREATE TABLE 票据开票数据 (
    票据编号 TEXT,
    入库单编号 TEXT,
    票据id INTEGER,
    收费项目代号 TEXT,
    金额 REAL,
    税额 REAL,
    税率 REAL,
    项目 TEXT,
    摘要 TEXT
);

CREATE TABLE 票据入库单 (
    入库单编号 TEXT PRIMARY KEY,
    票据类型编号 TEXT
);

CREATE TABLE 票据类型 (
    票据类型代号 TEXT PRIMARY KEY,
    票据类型 TEXT,
    定额 INTEGER NOT NULL DEFAULT 0,
    类别 TEXT
);

CREATE TABLE setupsfxm (
    dh TEXT PRIMARY KEY,
    XM TEXT,
    税率 REAL,
    收费类别 TEXT,
    显示名称 TEXT
);

CREATE TABLE 税控盘收费项目设置 (
    DH TEXT,
    管理处 TEXT,
    税率 REAL
);

CREATE TABLE 设置管理处 (
    GYD_DH TEXT PRIMARY KEY,
    GYD_Name TEXT,
    对应部门代号 TEXT,
    终止日期 TEXT
);

CREATE TABLE 职能部门new (
    职能部门编号 TEXT PRIMARY KEY,
    职能部门名称 TEXT,
    终止日期 TEXT
);

CREATE TABLE 上级部门new (
    职能部门编号 TEXT,
    上级部门编号 TEXT,
    终止日期 TEXT
);

CREATE TABLE 收款方式列表 (
    收款方式 TEXT
);

CREATE TABLE 岗位权限设置 (
    id INTEGER PRIMARY KEY,
    组代号 TEXT,
    岗位代号 TEXT,
    授权 INTEGER
);

CREATE TABLE GroupPrivilege (
    GroupID TEXT,
    FormName TEXT,
    Popedom INTEGER,
    Memo TEXT
);

CREATE TABLE WYZJ (
    ZH_ID TEXT,
    ZJ_LX TEXT,
    zj_cny TEXT,
    zj_je REAL,
    收入 REAL,
    zj_skrq TEXT,
    收款人 TEXT,
    收款方式 TEXT,
    票据入库单编号 TEXT,
    发票号码 TEXT,
    DJ_ID TEXT,
    CW_ID TEXT
);

CREATE TABLE 楼表 (
    L_id TEXT PRIMARY KEY,
    管理处 TEXT
);

CREATE TABLE 室表 (
    L_id TEXT,
    S_ID TEXT PRIMARY KEY,
    室 TEXT,
    地址1 TEXT,
    地址2 TEXT,
    地址3 TEXT,
    地址4 TEXT,
    字1 TEXT,
    字2 TEXT,
    字3 TEXT,
    字4 TEXT
);

CREATE TABLE 业主表 (
    S_ID TEXT,
    ZH_ID TEXT,
    姓名 TEXT
);

CREATE TABLE 车位申请登记表 (
    登记ID TEXT PRIMARY KEY,
    车主姓名 TEXT,
    管理处 TEXT
);

CREATE TABLE 车位说明表 (
    ID TEXT PRIMARY KEY,
    产权人 TEXT,
    管理处 TEXT
);

CREATE TABLE 收入凭证附件清单 (
    票据本编号 TEXT,
    票据编号 TEXT,
    凭证ID INTEGER,
    金额 REAL
);

CREATE TABLE 收入凭证 (
    ID INTEGER PRIMARY KEY,
    审批日期 TEXT,
    审批同意 INTEGER,
    收款方式 TEXT
);

-- Indexes a charging database of this size has on its keys.
-- Bills a department issued in a period (开票日期 >= first day And < day after the last).
CREATE INDEX 票据_部门_开票 ON 票据 (开票部门编号, 开票日期);
-- Collections of a department in a period, with the issue date so that money collected
-- from bills issued earlier (pre-issued invoices) is told apart without reading each bill.
CREATE INDEX 票据_部门_收款 ON 票据 (开票部门编号, 收款日期, 开票日期);
-- The bill key: a bill is one number in one stock-in slip. Declared unique, so that a
-- look-up by the key reads this index even where the database has no statistics.
CREATE UNIQUE INDEX 票据_编号 ON 票据 (票据编号, 入库单编号);
CREATE INDEX 票据开票数据_票据 ON 票据开票数据 (票据编号, 入库单编号);
CREATE INDEX 票据开票数据_票据id ON 票据开票数据 (票据id);
-- The few bills that took part in an internal exchange (a filtered index on SQL Server), by
-- the number of the other bill they name: the VAT detail asks, for each bill of its run,
-- whether an exchange names it, so the look-up costs one search per bill of the run,
-- however many exchanges the database holds. 内换日期 is kept in it so that the look-up
-- reads no bill.
CREATE INDEX 票据_内换_对方 ON 票据 (内换票据编号, 对应调换票据入库单, 内换日期)
    WHERE 内换日期 IS NOT NULL AND 内换票据编号 IS NOT NULL;
