#pragma once

#include <QString>

namespace kestrune {

// Every table and column of the charging database that Kestrune reads, in one place.
// `表` is a table's name; every other constant is a column qualified with its table
// ("票据.票据编号"), as queries write them. `bare()` gives a column's own name.
namespace schema {

inline QString bare(const QString& qualified)
{
    return qualified.mid(qualified.lastIndexOf(u'.') + 1);
}

// One row per bill (an invoice or a receipt), identified by (票据编号, 入库单编号).
namespace 票据 {
inline const QString 表 = QStringLiteral("票据");
inline const QString 票据编号 = QStringLiteral("票据.票据编号");
inline const QString 入库单编号 = QStringLiteral("票据.入库单编号");
inline const QString ID = QStringLiteral("票据.ID");
inline const QString 开票日期 = QStringLiteral("票据.开票日期");
inline const QString 收款日期 = QStringLiteral("票据.收款日期");
inline const QString 作废日期 = QStringLiteral("票据.作废日期");
inline const QString 退票日期 = QStringLiteral("票据.退票日期");
inline const QString 内换日期 = QStringLiteral("票据.内换日期");
inline const QString 内换票据编号 = QStringLiteral("票据.内换票据编号");
inline const QString 对应调换票据入库单 = QStringLiteral("票据.对应调换票据入库单");
inline const QString 被换票票据编号 = QStringLiteral("票据.被换票票据编号");
inline const QString 被换票入库单编号 = QStringLiteral("票据.被换票入库单编号");
inline const QString 开票部门编号 = QStringLiteral("票据.开票部门编号");
inline const QString 金额 = QStringLiteral("票据.金额");
inline const QString 收款方式 = QStringLiteral("票据.收款方式");
inline const QString 付款人 = QStringLiteral("票据.付款人");
inline const QString 地址 = QStringLiteral("票据.地址");
inline const QString 预开 = QStringLiteral("票据.预开");
inline const QString 收款人 = QStringLiteral("票据.收款人");
inline const QString 开票人 = QStringLiteral("票据.开票人");
inline const QString 交易订单号 = QStringLiteral("票据.交易订单号");
inline const QString 发票代码 = QStringLiteral("票据.发票代码");
} // namespace 票据

// The lines of a bill; each bills one charge item.
namespace 票据开票数据 {
inline const QString 表 = QStringLiteral("票据开票数据");
inline const QString 票据编号 = QStringLiteral("票据开票数据.票据编号");
inline const QString 入库单编号 = QStringLiteral("票据开票数据.入库单编号");
inline const QString 票据id = QStringLiteral("票据开票数据.票据id");
inline const QString 收费项目代号 = QStringLiteral("票据开票数据.收费项目代号");
inline const QString 金额 = QStringLiteral("票据开票数据.金额");
inline const QString 税额 = QStringLiteral("票据开票数据.税额");
inline const QString 税率 = QStringLiteral("票据开票数据.税率");
inline const QString 项目 = QStringLiteral("票据开票数据.项目");
inline const QString 摘要 = QStringLiteral("票据开票数据.摘要");
} // namespace 票据开票数据

// Stock-in slips: batches of blank bills of one bill type.
namespace 票据入库单 {
inline const QString 表 = QStringLiteral("票据入库单");
inline const QString 入库单编号 = QStringLiteral("票据入库单.入库单编号");
inline const QString 票据类型编号 = QStringLiteral("票据入库单.票据类型编号");
} // namespace 票据入库单

namespace 票据类型 {
inline const QString 表 = QStringLiteral("票据类型");
inline const QString 票据类型代号 = QStringLiteral("票据类型.票据类型代号");
inline const QString 票据类型 = QStringLiteral("票据类型.票据类型"); // the type's name
inline const QString 定额 = QStringLiteral("票据类型.定额");
inline const QString 类别 = QStringLiteral("票据类型.类别");
} // namespace 票据类型

// The charging application's charge items.
namespace setupsfxm {
inline const QString 表 = QStringLiteral("setupsfxm");
inline const QString dh = QStringLiteral("setupsfxm.dh");
inline const QString XM = QStringLiteral("setupsfxm.XM");
inline const QString 税率 = QStringLiteral("setupsfxm.税率");
inline const QString 收费类别 = QStringLiteral("setupsfxm.收费类别");
inline const QString 显示名称 = QStringLiteral("setupsfxm.显示名称");
} // namespace setupsfxm

// Charge items as set up on each office's tax-control device (rates in percent).
namespace 税控盘收费项目设置 {
inline const QString 表 = QStringLiteral("税控盘收费项目设置");
inline const QString DH = QStringLiteral("税控盘收费项目设置.DH");
inline const QString 管理处 = QStringLiteral("税控盘收费项目设置.管理处");
inline const QString 税率 = QStringLiteral("税控盘收费项目设置.税率");
} // namespace 税控盘收费项目设置

// Management offices.
namespace 设置管理处 {
inline const QString 表 = QStringLiteral("设置管理处");
inline const QString GYD_DH = QStringLiteral("设置管理处.GYD_DH");
inline const QString GYD_Name = QStringLiteral("设置管理处.GYD_Name");
inline const QString 对应部门代号 = QStringLiteral("设置管理处.对应部门代号");
inline const QString 终止日期 = QStringLiteral("设置管理处.终止日期");
} // namespace 设置管理处

namespace 职能部门new {
inline const QString 表 = QStringLiteral("职能部门new");
inline const QString 职能部门编号 = QStringLiteral("职能部门new.职能部门编号");
inline const QString 职能部门名称 = QStringLiteral("职能部门new.职能部门名称");
inline const QString 终止日期 = QStringLiteral("职能部门new.终止日期");
} // namespace 职能部门new

// The department hierarchy: one row links a department to its parent.
namespace 上级部门new {
inline const QString 表 = QStringLiteral("上级部门new");
inline const QString 职能部门编号 = QStringLiteral("上级部门new.职能部门编号");
inline const QString 上级部门编号 = QStringLiteral("上级部门new.上级部门编号");
inline const QString 终止日期 = QStringLiteral("上级部门new.终止日期");
} // namespace 上级部门new

namespace 收款方式列表 {
inline const QString 表 = QStringLiteral("收款方式列表");
inline const QString 收款方式 = QStringLiteral("收款方式列表.收款方式");
} // namespace 收款方式列表

// Menu permissions per post.
namespace 岗位权限设置 {
inline const QString 表 = QStringLiteral("岗位权限设置");
inline const QString id = QStringLiteral("岗位权限设置.id");
inline const QString 组代号 = QStringLiteral("岗位权限设置.组代号");
inline const QString 岗位代号 = QStringLiteral("岗位权限设置.岗位代号");
inline const QString 授权 = QStringLiteral("岗位权限设置.授权");
} // namespace 岗位权限设置

namespace GroupPrivilege {
inline const QString 表 = QStringLiteral("GroupPrivilege");
inline const QString GroupID = QStringLiteral("GroupPrivilege.GroupID");
inline const QString FormName = QStringLiteral("GroupPrivilege.FormName");
inline const QString Popedom = QStringLiteral("GroupPrivilege.Popedom");
inline const QString Memo = QStringLiteral("GroupPrivilege.Memo");
} // namespace GroupPrivilege

// Payment postings of owners and parking.
namespace WYZJ {
inline const QString 表 = QStringLiteral("WYZJ");
inline const QString ZH_ID = QStringLiteral("WYZJ.ZH_ID");
inline const QString ZJ_LX = QStringLiteral("WYZJ.ZJ_LX");
inline const QString zj_cny = QStringLiteral("WYZJ.zj_cny");
inline const QString zj_je = QStringLiteral("WYZJ.zj_je");
inline const QString 收入 = QStringLiteral("WYZJ.收入");
inline const QString zj_skrq = QStringLiteral("WYZJ.zj_skrq");
inline const QString 收款人 = QStringLiteral("WYZJ.收款人");
inline const QString 收款方式 = QStringLiteral("WYZJ.收款方式");
inline const QString 票据入库单编号 = QStringLiteral("WYZJ.票据入库单编号");
inline const QString 发票号码 = QStringLiteral("WYZJ.发票号码");
inline const QString DJ_ID = QStringLiteral("WYZJ.DJ_ID");
inline const QString CW_ID = QStringLiteral("WYZJ.CW_ID");
} // namespace WYZJ

namespace 楼表 {
inline const QString 表 = QStringLiteral("楼表");
inline const QString L_id = QStringLiteral("楼表.L_id");
inline const QString 管理处 = QStringLiteral("楼表.管理处");
} // namespace 楼表

// Rooms; the address parts 地址1…4 and 字1…4 are kept here.
namespace 室表 {
inline const QString 表 = QStringLiteral("室表");
inline const QString L_id = QStringLiteral("室表.L_id");
inline const QString S_ID = QStringLiteral("室表.S_ID");
inline const QString 室 = QStringLiteral("室表.室");
// Address parts; the queries that read them name them without their table.
inline const QString 地址1 = QStringLiteral("地址1");
inline const QString 地址2 = QStringLiteral("地址2");
inline const QString 地址3 = QStringLiteral("地址3");
inline const QString 地址4 = QStringLiteral("地址4");
inline const QString 字1 = QStringLiteral("字1");
inline const QString 字2 = QStringLiteral("字2");
inline const QString 字3 = QStringLiteral("字3");
inline const QString 字4 = QStringLiteral("字4");
} // namespace 室表

namespace 业主表 {
inline const QString 表 = QStringLiteral("业主表");
inline const QString S_ID = QStringLiteral("业主表.S_ID");
inline const QString ZH_ID = QStringLiteral("业主表.ZH_ID");
inline const QString 姓名 = QStringLiteral("业主表.姓名");
} // namespace 业主表

namespace 车位申请登记表 {
inline const QString 表 = QStringLiteral("车位申请登记表");
inline const QString 登记ID = QStringLiteral("车位申请登记表.登记ID");
inline const QString 车主姓名 = QStringLiteral("车位申请登记表.车主姓名");
inline const QString 管理处 = QStringLiteral("车位申请登记表.管理处");
} // namespace 车位申请登记表

namespace 车位说明表 {
inline const QString 表 = QStringLiteral("车位说明表");
inline const QString ID = QStringLiteral("车位说明表.ID");
inline const QString 产权人 = QStringLiteral("车位说明表.产权人");
inline const QString 管理处 = QStringLiteral("车位说明表.管理处");
} // namespace 车位说明表

namespace 收入凭证附件清单 {
inline const QString 表 = QStringLiteral("收入凭证附件清单");
inline const QString 票据本编号 = QStringLiteral("收入凭证附件清单.票据本编号");
inline const QString 票据编号 = QStringLiteral("收入凭证附件清单.票据编号");
inline const QString 凭证ID = QStringLiteral("收入凭证附件清单.凭证ID");
inline const QString 金额 = QStringLiteral("收入凭证附件清单.金额");
} // namespace 收入凭证附件清单

namespace 收入凭证 {
inline const QString 表 = QStringLiteral("收入凭证");
inline const QString ID = QStringLiteral("收入凭证.ID");
inline const QString 审批日期 = QStringLiteral("收入凭证.审批日期");
inline const QString 审批同意 = QStringLiteral("收入凭证.审批同意");
inline const QString 收款方式 = QStringLiteral("收入凭证.收款方式");
} // namespace 收入凭证

} // namespace schema

} // namespace kestrune
